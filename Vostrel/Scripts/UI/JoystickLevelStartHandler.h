#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Vostrel::Scripts::UI {

// Raises the level-start event on the first touch of a joystick only
// (remembered in memory for the life of the component).
class JoystickLevelStartHandler : public Engine::Component {
public:
    static constexpr const char* NO_EVENT_ERROR = "JoystickLevelStartHandler has no level start event";

    Engine::Handle<ScriptableEvent::GameEvent> LevelStartEvent;

    // The first call raises LevelStartEvent with this object as sender (without an
    // event it logs NO_EVENT_ERROR instead); later calls do nothing.
    void CheckFirstTouch();

private:
    bool _touched = false;
};

}  // namespace Vostrel::Scripts::UI
