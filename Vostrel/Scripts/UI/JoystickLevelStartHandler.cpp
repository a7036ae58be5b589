/*
 * Forwards the first joystick touch as a level-start event, with a flag that blocks repeats.
 */
#include "Vostrel/Scripts/UI/JoystickLevelStartHandler.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::UI {

void JoystickLevelStartHandler::CheckFirstTouch() {
    if (_touched) return;
    if (ScriptableEvent::GameEvent* e = LevelStartEvent.Get()) {
        e->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
    } else {
        Engine::Log::Error(NO_EVENT_ERROR, &Object());
    }
    // Set after the error too, so a missing event is logged once.
    _touched = true;
}

}  // namespace Vostrel::Scripts::UI
