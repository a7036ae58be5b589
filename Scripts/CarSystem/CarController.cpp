/*
 * Steers a rigid body's z velocity towards a target and publishes the result. Each active physics
 * step runs SpeedUpStep and then Publish, so observers get the velocity as it stands after the
 * step's own change. Pick-ups, hits and crashes act between steps by changing what the next one
 * reads: the target, the nitro flag, the pause flag or the body's velocity. Delayed calls end
 * nitro and the pause.
 */
#include "Scripts/CarSystem/CarController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Tween/Tweens.h"

namespace CarSystem {

using Engine::Vector3;

void CarController::OnCreate() {
    if (CarStatsSo* stats = CarStat.Get()) {
        // Has to come before the start target is computed, which reads the top speed from these
        // stats. Without stats the top speed, and so the target, is 0.
        stats->InitializeStats();
    } else {
        Engine::Log::Error(NO_STATS_ERROR, this);
    }
    if (!Body) Engine::Log::Error(NO_BODY_ERROR, this);
    // The start target obeys the same cap as every later one, so a pick-up never lowers it.
    _targetVelocity = ClampTarget(GetTopSpeed() * StartVelocityPercentage);
    if (auto* nos = IsNosActive.Get()) Engine::GuardWrite(this, [nos] { nos->SetValue(false); });
    // The assets still hold the speed of the last race; the end-of-run rule must not see it.
    Publish(0.0f);
}

void CarController::OnDestroyed() { EndNitroNow(); }

void CarController::OnApplicationQuit() { EndNitroNow(); }

void CarController::EndNitroNow() {
    // The pending delayed call is the sign that this car's nitro is running; without one the
    // shared flag is left alone.
    if (!_nosDeActivatorTween.IsActive()) return;
    _nosDeActivatorTween.Kill(false);
    if (auto* nos = IsNosActive.Get(); nos && nos->Value()) Engine::GuardWrite(this, [nos] { nos->SetValue(false); });
}

void CarController::OnPhysicsStep() {
    if (!_isActive) return;
    Engine::RigidBody* body = Body.Get();
    if (!body) return;
    SpeedUpStep(*body);
    Publish(body->Velocity().z);
}

// With a speed of 20, a target of 40, an acceleration of 0.5 and a step of 0.02 s, t is 0.01 and z
// becomes 20.2; a NosSpeedFactor of 3 makes it 20.6.
void CarController::SpeedUpStep(Engine::RigidBody& body) {
    if (!_canIncreaseTargetSpeed) return;
    Vector3 velocity = body.Velocity();
    const float speed = velocity.Magnitude();
    // A body already faster than the top speed is left as it is, not pulled back.
    if (speed > GetTopSpeed()) return;
    const bool nos = IsNosActive && IsNosActive->Value();
    const float factor = nos ? NosSpeedFactor : 1.0f;
    // The upper bound of 1 keeps a long step or a large factor from overshooting the target.
    const float t = std::clamp(factor * (Engine::Time::Delta() * Acceleration()), 0.0f, 1.0f);
    // The approach starts from the whole speed, not from the forward part of it.
    velocity.z = speed + (_targetVelocity - speed) * t;
    body.SetVelocity(velocity);
}

void CarController::Publish(float speed) {
    // Read before the first write, so a target changed during the speed write does not alter this
    // ratio.
    const float target = _targetVelocity;
    if (auto* current = CurrentCarSpeed.Get()) Engine::GuardWrite(this, [current, speed] { current->SetValue(speed); });
    if (auto* ratio = CurrentCarSpeedRatio.Get()) {
        const float value = target > 0.0f ? speed / target : 0.0f;
        Engine::GuardWrite(this, [ratio, value] { ratio->SetValue(value); });
    }
}

void CarController::SetActivate(bool isActive) {
    // Cleared first, so OnPhysicsStep no longer speeds the body up against the brake tween.
    _isActive = isActive;
    if (isActive) return;
    const Engine::Handle<Engine::RigidBody> body = Body;
    Engine::Tweens::To(
        [body] {
            const Engine::RigidBody* b = body.Get();
            return b ? b->Velocity() : Vector3{};
        },
        [body](Vector3 v) {
            if (Engine::RigidBody* b = body.Get()) b->SetVelocity(v);
        },
        Vector3{}, STOP_DURATION)
        .BindTo(this)
        .OnComplete([body] {
            // Frozen only on completion, since freezing at the start would cut the braking short.
            if (Engine::RigidBody* b = body.Get()) b->SetConstraints(Engine::RigidBodyConstraints::FreezeAll);
        });
    // Sent as braking begins, so listeners can time their own effect to the duration.
    if (!OnCarStopped.Empty()) OnCarStopped.Invoke(STOP_DURATION);
}

void CarController::OnNosCollected() {
    AddToTargetVelocity(NosTargetSpeedIncrease);
    // Nitro's end is scheduled whatever an observer of its start throws.
    if (auto* nos = IsNosActive.Get(); nos && !nos->Value()) Engine::GuardWrite(this, [nos] { nos->SetValue(true); });
    // Drops the earlier end before scheduling a new one. With a NosDuration of 5, a pick-up 2
    // seconds after another would otherwise lose nitro after 3 seconds.
    _nosDeActivatorTween.Kill();
    const Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> flag = IsNosActive;
    _nosDeActivatorTween = Engine::Tweens::DelayedCall(NosDuration, [flag] {
                               if (auto* nos = flag.Get()) nos->SetValue(false);
                           }).BindTo(this);
}

void CarController::OnHitObstacle() {
    _canIncreaseTargetSpeed = false;
    // A second hit during the pause restarts the full wait instead of letting the first call end
    // it early.
    _targetSpeedIncreaserTween.Kill();
    const Engine::Handle<CarController> self(this);
    _targetSpeedIncreaserTween = Engine::Tweens::DelayedCall(SpeedUpDurationAfterHitObstacle, [self] {
                                     if (CarController* car = self.Get()) car->_canIncreaseTargetSpeed = true;
                                 }).BindTo(this);
}

// Damage of 30 at a speed of 50 leaves 20, and damage of 80 leaves 0. Only z changes; sideways and
// vertical motion stay.
void CarController::RemoveToTargetVelocity(float damage) {
    if (!std::isfinite(damage)) {
        Engine::Log::Error(BAD_DAMAGE_ERROR, this);
        return;
    }
    Engine::RigidBody* body = Body.Get();
    if (!body) return;
    Vector3 velocity = body->Velocity();
    float z = velocity.z - std::fabs(damage);
    z = std::min(z, GetTopSpeed());
    z = std::max(z, 0.0f);
    velocity.z = z;
    body->SetVelocity(velocity);
}

// With a top speed of 150, an increase of 20 adds 30: a target of 80 becomes 110, while 100 stops
// at the default MaxCarSpeed of 120.
void CarController::AddToTargetVelocity(float velocity) {
    if (!std::isfinite(velocity)) {
        Engine::Log::Error(BAD_INCREASE_ERROR, this);
        return;
    }
    _targetVelocity = ClampTarget(_targetVelocity + std::fabs(velocity) * GetTopSpeed() / 100.0f);
}

float CarController::ClampTarget(float target) const {
    target = std::min(target, std::min(MaxCarSpeed, GetTopSpeed()));
    // Applied last, so the result is not negative even if a cap is.
    return std::max(target, 0.0f);
}

float CarController::GetCarSpeed() const {
    const Engine::RigidBody* body = Body.Get();
    return body ? body->Velocity().z : 0.0f;
}

float CarController::GetTopSpeed() const {
    const CarStatsSo* stats = CarStat.Get();
    return stats ? stats->Value().TopSpeed : 0.0f;
}

float CarController::Acceleration() const {
    const CarStatsSo* stats = CarStat.Get();
    return stats ? stats->Value().SpeedIncreaseAcceleration : 0.0f;
}

float CarController::GetCurrentNormalizedRpm() const {
    const float top = GetTopSpeed();
    // Written as a negated comparison so that a NaN top speed also gives 0.
    if (!(top > 0.0f)) return 0.0f;
    return std::clamp(GetCarSpeed() / top, 0.0f, 1.0f);
}

// Not clamped, unlike the RPM: a body moving backwards gives a negative result. A speed of 50 at a
// top speed of 200 gives 90 with the default factor.
float CarController::GetWheelRotateSpeed() const {
    const float top = GetTopSpeed();
    if (!(top > 0.0f)) return 0.0f;
    return GetCarSpeed() / top * WheelRotationSpeed;
}

}  // namespace CarSystem
