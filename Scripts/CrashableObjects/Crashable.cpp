/*
 * Handles the single crash of an obstacle and resizes its trigger each frame from the published
 * car speed. OnCollide latches on the first contact, then takes speed from the car, runs the
 * subclass effect, lends the particle, tells the listeners and lastly starts the slow motion.
 * Missing car stats, particle or trigger are logged and cost just their own step.
 */
#include "Scripts/CrashableObjects/Crashable.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/CarSystem/CarController.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

namespace CrashableObjects {

using Vostrel::Scripts::TimeSystem::TimescaleManager;

void Crashable::OnCreate() {
    _triggerCollider = Object().GetComponent<Engine::BoxCollider>();
    Trigger();
}

// OnFrame calls this too, so the flag limits the missing-collider error to one log entry per
// crashable.
Engine::BoxCollider* Crashable::Trigger() {
    Engine::BoxCollider* box = _triggerCollider.Get();
    if (!box && !_missingTriggerLogged) {
        _missingTriggerLogged = true;
        Engine::Log::Error(NO_TRIGGER_ERROR, this);
    }
    return box;
}

float Crashable::PublishedSpeed() const {
    const Vostrel::Scripts::ReferenceValue::FloatRef* speed = CurrentCarSpeed.Get();
    if (!speed) return 0.0f;
    const float value = speed->Value();
    // Keeps NaN and infinity out of the trigger size and out of the force a subclass derives from
    // the speed.
    return std::isfinite(value) ? value : 0.0f;
}

void Crashable::OnFrame() {
    Engine::BoxCollider* box = Trigger();
    if (!box) return;
    Engine::Vector3 size = box->Size();
    // A speed of 30 gives a depth of 3; a standing car gets the floor, 0.1 x 0.1 = 0.01. Width and
    // height stay as they were.
    size.z = std::max(PublishedSpeed(), MIN_TRIGGER_SPEED) * COLLIDER_SIZE_MULTIPLIER;
    box->SetSize(size);
}

float Crashable::DebugTargetDamage() const {
    const CarSystem::CarStatsSo* stats = CarStat.Get();
    if (!stats) return 0.0f;
    const float weight = std::max(stats->Value().Weight, MIN_CAR_WEIGHT);
    // Difficulty 2, weight 50 and factor 10 give 2 x 5 / 50 x 10 = 2; doubling the weight halves
    // the loss.
    return ((Difficulty * DECREASE_SPEED_MULTIPLIER) / weight) * stats->CarDamageBalanceFactor;
}

float Crashable::Damage() const {
    if (!CarStat) {
        Engine::Log::Error(NO_CAR_STATS_ERROR, this);
        return 0.0f;
    }
    const float damage = DebugTargetDamage();
    if (!std::isfinite(damage)) {
        Engine::Log::Error(BAD_DAMAGE_ERROR, this);
        return 0.0f;
    }
    return damage;
}

void Crashable::OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) {
    // The first contact uses the crashable up, whoever makes it.
    if (_isColliding) return;
    _isColliding = true;
    auto* car = transform.Object().GetComponent<CarSystem::CarController>();
    // A toucher without a CarController ends here: no speed loss, particle or events, and the
    // latch stays set.
    if (!car) return;

    car->RemoveToTargetVelocity(Damage());
    OnCrash();

    if (const Engine::Template* particle = CrashParticle.Get()) {
        const Engine::BoxCollider* box = _triggerCollider.Get();
        const float depth = box ? box->Size().z : 0.0f;
        // Half a trigger depth past the object along z, whatever the z of the contact: position
        // 100 and depth 3 give 101.5.
        const Engine::Vector3 at(hitPoint.x, hitPoint.y, GetTransform().Position().z + depth * 0.5f);
        Engine::ObjectPool::Lend(*particle, at, Engine::Quaternion::Identity());
    } else {
        Engine::Log::Error(NO_CRASH_PARTICLE_ERROR, this);
    }

    // A listener that fails does not keep the crash from finishing.
    if (!OnHit.Empty()) Engine::GuardWrite(this, [this] { OnHit.Invoke(); });
    OnCarHit.Invoke();

    if (ActivateSlowMotionOnHit) {
        // With the default delay of 1.5 the return starts 1.75 seconds after the hit, because the
        // slowdown itself takes the first 0.25.
        TimescaleManager::ChangeTimescale(TargetTimeScale, SLOW_MOTION_TRANSITION);
        // Not bound to the crashable: the game comes back to full speed even
        // when the crashed object is gone by then.
        Engine::Tweens::DelayedCall(TimeScaleDelay + SLOW_MOTION_TRANSITION, [] {
            TimescaleManager::ChangeTimescale(1.0f, SLOW_MOTION_RETURN_DURATION);
        });
    }
}

}  // namespace CrashableObjects
