#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "Engine/Core/EngineObject.h"
#include "Engine/Core/Handle.h"

namespace Vostrel::Scripts::ScriptableEvent {

// One record of the event log: which event was raised, by whom, when.
class GameEventLogDetail {
public:
    // Takes the local time and the frame counter of the moment of creation.
    GameEventLogDetail(std::string eventName, Engine::Handle<Engine::EngineObject> sender);

    std::string EventName;
    // What the raiser passed as sender; reads as absent once it is destroyed.
    Engine::Handle<Engine::EngineObject> Sender;
    std::chrono::system_clock::time_point FireTime;
    std::int64_t FrameNo = 0;

    // FireTime on the local 24-hour clock, "HH:mm:ss".
    std::string FireTimeStr() const;
    // "<EventName> \t <FireTimeStr> \t Frame: <FrameNo> \t <sender name>", the
    // sender named "Unknown" when absent or destroyed.
    std::string FullString() const;
};

}  // namespace Vostrel::Scripts::ScriptableEvent
