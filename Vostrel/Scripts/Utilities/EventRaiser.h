#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/Routine.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Vostrel::Scripts::Utilities {

// Raises an event asset, or invokes a response list, at a chosen moment of its
// own life, optionally after a delay in game time.
class EventRaiser : public Engine::Component {
public:
    enum class ExecutionTime : int {
        Callback = 0,    // only when Raise() is called
        Created = 1,     // at creation
        Enabled = 2,     // each time it is enabled
        Disabled = 3,    // each time it is disabled
        FirstFrame = 4,  // before its first frame
    };
    // GameEvent raises Event; ResponseList, and any other value, invokes ResponseList.
    enum class EventType : int {
        GameEvent = 0,
        ResponseList = 1,
    };

    ExecutionTime RaiseExecutionTime = ExecutionTime::Callback;
    // Seconds of game time to wait before raising; 0 or less raises at once.
    // The wait belongs to this component: it ends without raising when the
    // object is deactivated or destroyed first.
    float Delay = 0.0f;
    EventType Type = EventType::GameEvent;
    // Raised with this component's scene object as sender. Raising without one
    // throws Engine::MissingObjectError (logged by the engine).
    Engine::Handle<ScriptableEvent::GameEvent> Event;
    Engine::ResponseList ResponseList;

    // Starts a raise when RaiseExecutionTime is Callback; otherwise does nothing.
    void Raise();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void RaiseAt(ExecutionTime moment);
    void StartRaise();
    void PerformRaise();
    Engine::Routine RaiseAfterDelay(float seconds);
};

}  // namespace Vostrel::Scripts::Utilities
