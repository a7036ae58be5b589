/*
 * Turns swerve samples into sideways steps of a target transform. Enabling subscribes
 * SwerveResponse to the input's callback list, each sample then moves the target once, and
 * disabling unsubscribes.
 */
#include "Vostrel/Scripts/Movement/SwerveMovement.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"

namespace Vostrel::Scripts::Movement {

void SwerveMovement::OnCreate() {
    _transform = TargetTransform;
    if (!_transform) Engine::Log::Error(NO_TARGET_ERROR, this);
}

void SwerveMovement::OnEnable() {
    InputHelpers::SwerveInput* input = SwerveController.Get();
    if (!input) {
        Engine::Log::Error(NO_SWERVE_INPUT_ERROR, this);
        return;
    }
    input->OnSwerve.Add(this, &SwerveMovement::SwerveResponse);
    _subscribed = input;
}

void SwerveMovement::OnDisable() {
    if (InputHelpers::SwerveInput* input = _subscribed.Get()) input->OnSwerve.Remove(this, &SwerveMovement::SwerveResponse);
    _subscribed = {};
}

void SwerveMovement::SwerveResponse(Engine::Vector2 swerveDelta) {
    Engine::Transform* t = _transform.Get();
    if (!t) return;
    // A delta of 50 at SwerveSpeed 1 and a 0.02 s frame gives a step of 1 unit.
    float a = swerveDelta.x * SwerveSpeed * Engine::Time::Delta();
    // A NaN limit would make both comparisons below false and let the step through unclamped.
    if (!std::isfinite(a) || (Boundaries && !std::isfinite(MaxXPosition))) {
        if (!_badStepReported) Engine::Log::Error(BAD_STEP_ERROR, this);
        _badStepReported = true;
        return;
    }
    _badStepReported = false;
    if (Boundaries) {
        const float x = t->LocalPosition().x;
        // The step is shortened to end on the limit: from x 3.5 with limit 4, a step of 1 becomes
        // 0.5.
        if (x + a < -MaxXPosition) {
            a = -MaxXPosition - x;
        } else if (x + a > MaxXPosition) {
            a = MaxXPosition - x;
        }
    }
    t->SetLocalPosition(t->LocalPosition() + t->Right() * a);
}

// Sets only the handle. Subscribing happens in OnEnable, so an input assigned while enabled is
// heard from the next enable on.
void SwerveMovement::AddSwerveInput() {
    auto* input = Object().GetComponent<InputHelpers::SwerveInput>();
    if (!input) input = Object().AddComponent<InputHelpers::SwerveInput>();
    SwerveController = input;
}

}  // namespace Vostrel::Scripts::Movement
