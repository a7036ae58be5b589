/*
 * Captures one raise as a record at construction and turns it into text on request. The time is
 * kept as a time point and converted to local time only when formatted, and the sender's name is
 * likewise looked up at that moment through its handle.
 */
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogDetail.h"

#include <cstdio>
#include <ctime>

#include "Engine/Core/Time.h"

namespace Vostrel::Scripts::ScriptableEvent {

GameEventLogDetail::GameEventLogDetail(std::string eventName, Engine::Handle<Engine::EngineObject> sender)
    : EventName(std::move(eventName)),
      Sender(sender),
      FireTime(std::chrono::system_clock::now()),
      FrameNo(Engine::Time::FrameCount()) {}

std::string GameEventLogDetail::FireTimeStr() const {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(FireTime);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return "00:00:00";
    // Eight characters and the terminator fit, as in "09:05:07".
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string GameEventLogDetail::FullString() const {
    const Engine::EngineObject* sender = Sender.Get();
    return EventName + " \t " + FireTimeStr() + " \t Frame: " + std::to_string(FrameNo) + " \t " +
           (sender ? sender->Name() : std::string("Unknown"));
}

}  // namespace Vostrel::Scripts::ScriptableEvent
