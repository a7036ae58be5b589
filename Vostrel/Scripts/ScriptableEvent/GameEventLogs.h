#pragma once
#include <vector>

#include "Vostrel/Scripts/ScriptableEvent/GameEventLogDetail.h"

namespace Vostrel::Scripts::ScriptableEvent {

// The event log: one record per raise, in raise order, for the whole run of
// the application. Every application start begins with an empty log; scene
// loads leave it alone. Nothing trims it.
class GameEventLogs {
public:
    static std::vector<GameEventLogDetail>& Logs();
    // Replaces the log by an empty one.
    static void ClearLogs();
    static void Append(GameEventLogDetail detail);

private:
    struct State {
        std::vector<GameEventLogDetail> Logs;
    };
    static State& Shared();
};

}  // namespace Vostrel::Scripts::ScriptableEvent
