/*
 * Funnels several moments into one gate. Each lifecycle hook, like Raise, names its moment to
 * RaiseAt, which lets through only the one chosen in RaiseExecutionTime. StartRaise then waits or
 * goes straight on to PerformRaise, which picks the event asset or the response list.
 */
#include "Vostrel/Scripts/Utilities/EventRaiser.h"

#include <string>

#include "Engine/Core/MissingObjectError.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::Utilities {

void EventRaiser::OnCreate() { RaiseAt(ExecutionTime::Created); }

void EventRaiser::OnEnable() { RaiseAt(ExecutionTime::Enabled); }

void EventRaiser::OnDisable() { RaiseAt(ExecutionTime::Disabled); }

void EventRaiser::OnFirstFrame() { RaiseAt(ExecutionTime::FirstFrame); }

void EventRaiser::Raise() { RaiseAt(ExecutionTime::Callback); }

void EventRaiser::RaiseAt(ExecutionTime moment) {
    if (RaiseExecutionTime == moment) StartRaise();
}

void EventRaiser::StartRaise() {
    if (Delay > 0.0f) {
        StartRoutine(RaiseAfterDelay(Delay));
        return;
    }
    PerformRaise();
}

// The seconds are a copy, so a later change of Delay leaves a running wait alone, while Type and
// Event are read only once it ends.
Engine::Routine EventRaiser::RaiseAfterDelay(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    PerformRaise();
}

void EventRaiser::PerformRaise() {
    if (Type == EventType::GameEvent) {
        ScriptableEvent::GameEvent* event = Event.Get();
        if (!event) {
            throw Engine::MissingObjectError("EventRaiser on '" + Object().Name() + "' has no Event to raise");
        }
        event->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
        return;
    }
    ResponseList.Invoke();
}

}  // namespace Vostrel::Scripts::Utilities
