#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/TweenHandle.h"

namespace Vostrel::Scripts::Movement {

// Moves its object along its forward axis, in world space, at a speed that
// changes smoothly: every start, stop or multiplier change tweens the speed
// over SPEED_CHANGE_TIME seconds of game time with the default ease. Started
// and stopped from scene data. A speed or multiplier that is not a finite
// number (or a MoveSpeed that makes the target speed one) is refused with a
// logged error and changes nothing.
class ForwardMovement : public Engine::Component {
public:
    static constexpr float SPEED_CHANGE_TIME = 0.5f;
    static constexpr const char* BAD_SPEED_ERROR = "ForwardMovement: a speed that is not a finite number is ignored";

    float MoveSpeed = 10.0f;

    void StartMovement();
    // The per-frame move ends once the speed has come down to 0.
    void StopMovement();
    void SetSpeedMultiplier(float multiplier);
    void SetCurrentSpeed(float speed);

    bool IsMoving() const { return _isMoving; }
    float CurrentSpeed() const { return _currentSpeed; }
    float CurrentMultiplier() const { return _currentMultiplier; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::TweenHandle ChangeSpeedTo(float target);
    // Logs and returns false when `speed` is not a finite number.
    bool Accepts(float speed) const;

    bool _isMoving = false;
    Engine::TweenHandle _speedChange;
    float _currentSpeed = 0.0f;
    Engine::Handle<Engine::Transform> _transform;
    float _currentMultiplier = 1.0f;
};

}  // namespace Vostrel::Scripts::Movement
