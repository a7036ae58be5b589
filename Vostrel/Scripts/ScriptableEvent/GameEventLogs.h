#pragma once
#include <deque>

#include "Vostrel/Scripts/ScriptableEvent/GameEventLogDetail.h"

namespace Vostrel::Scripts::ScriptableEvent {

// The event log: one record per raise, in raise order, for the whole run of
// the application. Every application start begins with an empty log; scene
// loads leave it alone. Nothing trims it. The records are kept in blocks that
// never move, so a long run's log costs what its records hold and no more: it
// never reallocates and copies itself (which would leave the freed copies of
// a growing log resident).
class GameEventLogs {
public:
    static std::deque<GameEventLogDetail>& Logs();
    // Replaces the log by an empty one.
    static void ClearLogs();
    static void Append(GameEventLogDetail detail);

private:
    struct State {
        std::deque<GameEventLogDetail> Logs;
    };
    static State& Shared();
};

}  // namespace Vostrel::Scripts::ScriptableEvent
