#pragma once
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/Template.h"
#include "Engine/Physics/BoxCollider.h"
#include "Scripts/CarSystem/CarStatsSo.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace CrashableObjects {

// A gate or wall the race car crashes through. Its first contact uses it up;
// when that contact is the car's, the car loses speed by the obstacle's
// difficulty and its own weight, the subclass's crash effect runs, a crash
// particle is thrown, OnHit and OnCarHit are told and, if asked, the game
// slows down for a moment. Every frame its trigger box (the first box collider
// on its object) reaches a tenth of the car's speed along the road.
class Crashable : public Engine::Component, public Vostrel::Scripts::ColliderSystem::ICollidable {
public:
    static constexpr float COLLIDER_SIZE_MULTIPLIER = 0.1f;
    static constexpr float DECREASE_SPEED_MULTIPLIER = 5.0f;
    // The trigger never shrinks below this speed's depth.
    static constexpr float MIN_TRIGGER_SPEED = 0.1f;
    // Weights below this count as it, so a car of empty slots is not divided by 0.
    static constexpr float MIN_CAR_WEIGHT = 1.0f;
    static constexpr float SLOW_MOTION_TRANSITION = 0.25f;
    static constexpr float SLOW_MOTION_RETURN_DURATION = 2.0f;

    static constexpr const char* NO_TRIGGER_ERROR = "Crashable has no box collider to resize";
    static constexpr const char* NO_CAR_STATS_ERROR = "Crashable has no car stats; the crash takes no speed";
    static constexpr const char* BAD_DAMAGE_ERROR = "Crashable: a speed loss that is not a finite number counts as 0";
    static constexpr const char* NO_CRASH_PARTICLE_ERROR = "Crashable has no crash particle";

    // Told at the crash (the crashable's destroyer and money givers listen).
    Engine::CallbackList<> OnHit;
    // The published car speed.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::FloatRef> CurrentCarSpeed;
    // Lent from the pool at the crash.
    Engine::Handle<Engine::Template> CrashParticle;
    // How hard the obstacle is; scales the speed loss.
    float Difficulty = 1.0f;
    // Invoked at the crash, after OnHit.
    Engine::ResponseList OnCarHit;
    // The car's stats (its weight) and the damage factor.
    Engine::Handle<CarSystem::CarStatsSo> CarStat;
    bool ActivateSlowMotionOnHit = false;
    float TargetTimeScale = 0.1f;
    // Real seconds the slow motion holds before the return starts.
    float TimeScaleDelay = 1.5f;

    void OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) override;

    bool IsSlowMotionStarter() const { return ActivateSlowMotionOnHit; }
    // The speed loss a crash would cause now: ((Difficulty x 5) / max(weight, 1))
    // x the damage factor, single precision; 0 without car stats.
    float DebugTargetDamage() const;
    bool IsColliding() const { return _isColliding; }
    Engine::BoxCollider* TriggerCollider() const { return _triggerCollider.Get(); }

protected:
    void OnCreate() override;
    void OnFrame() override;
    // The subclass's crash effect.
    virtual void OnCrash() = 0;
    // The published car speed; 0 when it is missing or not a finite number.
    float PublishedSpeed() const;

private:
    Engine::BoxCollider* Trigger();
    float Damage() const;

    Engine::Handle<Engine::BoxCollider> _triggerCollider;
    bool _isColliding = false;
    bool _missingTriggerLogged = false;
};

}  // namespace CrashableObjects
