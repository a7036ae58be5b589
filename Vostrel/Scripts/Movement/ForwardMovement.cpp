/*
 * Advances the object each frame by its forward axis times the current speed and the frame time,
 * while one tween steers that speed. Starting, stopping and changing the multiplier all go through
 * ChangeSpeedTo, so the latest request replaces the one before.
 */
#include "Vostrel/Scripts/Movement/ForwardMovement.h"

#include <cmath>

#include "Engine/Core/Log.h"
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
    // Two live tweens would both write _currentSpeed, so the old one goes first.
    _speedChange.Kill();
    _speedChange = Engine::Tweens::To([this] { return _currentSpeed; }, [this](float v) { SetCurrentSpeed(v); },
                                      target, SPEED_CHANGE_TIME)
                       .BindTo(this);
    return _speedChange;
}

bool ForwardMovement::Accepts(float speed) const {
    if (std::isfinite(speed)) return true;
    Engine::Log::Error(BAD_SPEED_ERROR, this);
    return false;
}

void ForwardMovement::StartMovement() {
    // MoveSpeed 10 with multiplier 1.5 gives 15. The check comes before _isMoving is set, so a
    // refused start leaves the state untouched.
    const float target = MoveSpeed * _currentMultiplier;
    if (!Accepts(target)) return;
    _isMoving = true;
    ChangeSpeedTo(target);
}

void ForwardMovement::StopMovement() {
    // _isMoving stays true during the slowdown, so the object coasts to rest.
    ChangeSpeedTo(0.0f).OnComplete([this] { _isMoving = false; });
}

void ForwardMovement::SetSpeedMultiplier(float multiplier) {
    // Finite factors can still overflow: 10 times 1e38 exceeds the float range.
    const float target = MoveSpeed * multiplier;
    if (!std::isfinite(multiplier) || !std::isfinite(target)) {
        Engine::Log::Error(BAD_SPEED_ERROR, this);
        return;
    }
    _currentMultiplier = multiplier;
    ChangeSpeedTo(target);
}

void ForwardMovement::SetCurrentSpeed(float speed) {
    if (Accepts(speed)) _currentSpeed = speed;
}

}  // namespace Vostrel::Scripts::Movement
