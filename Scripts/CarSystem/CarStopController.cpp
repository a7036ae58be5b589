/*
 * Watches the published speed each frame and ends the run when the car has slowed down. Arming
 * comes first, so a car still at rest before the start does not count as stopped.
 */
#include "Scripts/CarSystem/CarStopController.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

namespace CarSystem {

void CarStopController::OnCreate() {
    if (!CurrentSpeed) Engine::Log::Error(NO_SPEED_ERROR, this);
}

void CarStopController::OnFrame() {
    if (_isLevelComplete) return;
    const auto* speedAsset = CurrentSpeed.Get();
    if (!speedAsset) return;
    const float speed = speedAsset->Value();
    if (!_isActive && speed > ARM_SPEED) _isActive = true;
    if (Engine::Time::Scale() < 1.0f || !_isActive) return;
    if (speed >= STOP_SPEED) return;
    // Set before raising and never cleared, so the run ends once, even when the chosen event is
    // not set.
    _isLevelComplete = true;
    const bool won = (IsBonusLevelActive && IsBonusLevelActive->Value()) || (IsLevelWin && IsLevelWin->Value());
    const Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent>& event =
        won ? LevelCompletedEvent : CarStoppedEvent;
    if (auto* e = event.Get()) e->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
}

}  // namespace CarSystem
