/*
 * Rotates the object by each swerve sample and pulls it back towards the identity rotation in the
 * same call. Samples arrive through the input's callback list, joined on enable and left on
 * disable; without samples there is neither turning nor settling.
 */
#include "Vostrel/Scripts/Movement/SwerveRotation.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Math/Quaternion.h"

namespace Vostrel::Scripts::Movement {

namespace {

// Normalised linear blend from a to b (the shorter way), t clamped to 0..1.
Engine::Quaternion BlendTowards(Engine::Quaternion a, Engine::Quaternion b, float t) {
    t = Engine::Math::Clamp01(t);
    // A quaternion and its negative are the same rotation; a negative dot means b lies on the far
    // side, so flipping it gives the shorter way.
    if (Engine::Quaternion::Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    const Engine::Quaternion q{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                               a.w + (b.w - a.w) * t};
    // Blending shortens the quaternion, so it is brought back to unit length to stay a rotation.
    return Engine::Quaternion::Normalize(q);
}

}  // namespace

void SwerveRotation::OnCreate() { _transform = &GetTransform(); }

void SwerveRotation::OnEnable() {
    InputHelpers::SwerveInput* input = SwerveController.Get();
    if (!input) {
        Engine::Log::Error(NO_SWERVE_INPUT_ERROR, this);
        return;
    }
    input->OnSwerve.Add(this, &SwerveRotation::SwerveResponse);
    _subscribed = input;
}

void SwerveRotation::OnDisable() {
    if (InputHelpers::SwerveInput* input = _subscribed.Get()) input->OnSwerve.Remove(this, &SwerveRotation::SwerveResponse);
    _subscribed = {};
}

void SwerveRotation::SwerveResponse(Engine::Vector2 swerveDelta) {
    Engine::Transform* t = _transform.Get();
    if (!t) return;
    const float angle = swerveDelta.x * RotationFactor;
    // With DampenSpeed 20, a 0.02 s frame blends 0.4 of the way; from 0.05 s on the clamp makes it
    // fully upright.
    const float settle = Engine::Time::Delta() * DampenSpeed;
    if (!std::isfinite(angle) || !std::isfinite(settle)) {
        if (!_badTurnReported) Engine::Log::Error(BAD_TURN_ERROR, this);
        _badTurnReported = true;
        return;
    }
    _badTurnReported = false;
    // The own up vector, taken as an axis of the object's own frame.
    const Engine::Quaternion turn = Engine::Quaternion::AngleAxis(angle, t->Up());
    t->SetLocalRotation(t->LocalRotation() * turn);
    // Reads the rotation after the turn above, so the new turn is damped too.
    t->SetRotation(BlendTowards(t->Rotation(), Engine::Quaternion::Identity(), settle));
}

}  // namespace Vostrel::Scripts::Movement
