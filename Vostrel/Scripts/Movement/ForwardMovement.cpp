/*
 * Moves the object each frame by its forward vector times the current speed, while a tween brings
 * that speed to its target. Starting, stopping and changing the multiplier all go through
 * ChangeSpeedTo.
 */
#include "Vostrel/Scripts/Movement/ForwardMovement.h"

#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Movement {

void ForwardMovement::OnCreate() { _transform = &GetTransform(); }

void ForwardMovement::OnFrame() {
    if (!_isMoving) return;
    Engine::Transform* t = _transform.Get();
    if (!t) return;
    t->SetPosition(t->Position() + t->Forward() * (_currentSpeed * Engine::Time::Delta()));
}

Engine::TweenHandle ForwardMovement::ChangeSpeedTo(float target) {
    // The earlier tween is killed first so that two tweens never write _currentSpeed against each
    // other.
    _speedChange.Kill();
    _speedChange = Engine::Tweens::To([this] { return _currentSpeed; }, [this](float v) { SetCurrentSpeed(v); },
                                      target, SPEED_CHANGE_TIME)
                       .BindTo(this);
    return _speedChange;
}

void ForwardMovement::StartMovement() {
    _isMoving = true;
    ChangeSpeedTo(MoveSpeed * _currentMultiplier);
}

void ForwardMovement::StopMovement() {
    // _isMoving stays true until the tween completes, so the object keeps moving while it slows
    // down.
    ChangeSpeedTo(0.0f).OnComplete([this] { _isMoving = false; });
}

void ForwardMovement::SetSpeedMultiplier(float multiplier) {
    _currentMultiplier = multiplier;
    ChangeSpeedTo(MoveSpeed * multiplier);
}

void ForwardMovement::SetCurrentSpeed(float speed) { _currentSpeed = speed; }

}  // namespace Vostrel::Scripts::Movement
