#pragma once
#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Tween/TweenHandle.h"
#include "Scripts/CarSystem/CarStatsSo.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace CarSystem {

// Drives the race car forward. In every physics step while the car is active
// it pulls the body's forward speed (the z component of its velocity; the road
// runs along +z) towards the target speed and publishes the speed and the
// speed ratio. The target starts at StartVelocityPercentage of the top speed
// and only nitro pick-ups raise it, up to min(MaxCarSpeed, top speed);
// obstacle hits pause the speed-up for a while; crashes take speed from the
// body directly; stopping the car brakes it to a halt over one second.
//
// The car is inactive until SetActivate(true). Starting and stopping, nitro
// pick-ups and obstacle hits come from scene data (listeners and response
// lists). The brake tween and the delayed calls die with the car; a car that
// goes (its scene ending) or an application that quits while nitro is on
// writes false to IsNosActive, since the flag outlives the scene.
class CarController : public Engine::Component {
public:
    // The stop duration (1) at the moment the car is stopped.
    Engine::CallbackList<float> OnCarStopped;
    // Gives the car's top speed and acceleration (computed at creation from the saved car slots).
    Engine::Handle<CarStatsSo> CarStat;
    // The speed published in every active physics step (0 from creation until then).
    Engine::Handle<Vostrel::Scripts::ReferenceValue::FloatRef> CurrentCarSpeed;
    // Upper bound of the target speed, together with the top speed.
    float MaxCarSpeed = 120.0f;
    // Speed divided by target speed, published in every active physics step
    // (0 while the target is 0 or less, and from creation until the first step).
    Engine::Handle<Vostrel::Scripts::ReferenceValue::Float01Ref> CurrentCarSpeedRatio;
    Engine::Handle<Engine::RigidBody> Body;
    // The first target speed as a fraction of the top speed.
    float StartVelocityPercentage = 0.2f;
    // Multiplies the rate of approach to the target speed while nitro is on (scene data sets it).
    float NosSpeedFactor = 0.0f;
    // Real seconds nitro stays on after the last pick-up (scene data sets it).
    float NosDuration = 0.0f;
    // Percent of the top speed one nitro pick-up adds to the target speed.
    float NosTargetSpeedIncrease = 20.0f;
    // Wheel pitch in degrees at top speed.
    float WheelRotationSpeed = 360.0f;
    // Real seconds the speed-up stays paused after an obstacle hit.
    float SpeedUpDurationAfterHitObstacle = 1.5f;
    // The nitro state.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsNosActive;

    static constexpr float STOP_DURATION = 1.0f;
    static constexpr const char* NO_STATS_ERROR = "CarController has no car stats";
    static constexpr const char* NO_BODY_ERROR = "CarController has no rigid body";
    static constexpr const char* BAD_DAMAGE_ERROR = "CarController: a crash damage that is not a finite number is ignored";
    static constexpr const char* BAD_INCREASE_ERROR =
        "CarController: a target speed increase that is not a finite number is ignored";

    // Starts (true) or stops (false) the car. Stopping tweens the body's
    // velocity to zero over one second of game time and then freezes the
    // body; OnCarStopped gets 1 at once. Starting does nothing else: a body
    // frozen by an earlier stop stays frozen.
    void SetActivate(bool isActive);
    // One nitro pick-up: raises the target speed and keeps nitro on for
    // NosDuration real seconds from now.
    void OnNosCollected();
    // Pauses the speed-up for SpeedUpDurationAfterHitObstacle real seconds from now.
    void OnHitObstacle();
    // A crash: takes |damage| from the body's forward speed, keeping it within
    // 0..top speed; the target speed stays.
    void RemoveToTargetVelocity(float damage);
    // Raises the target speed by |velocity| percent of the top speed, up to min(MaxCarSpeed, top speed).
    void AddToTargetVelocity(float velocity);

    // The body velocity's z component (0 without a body).
    float GetCarSpeed() const;
    // The stat asset's current top speed (0 without one).
    float GetTopSpeed() const;
    float GetTargetSpeed() const { return _targetVelocity; }
    // Speed / top speed within 0..1 (0 while the top speed is 0 or less).
    float GetCurrentNormalizedRpm() const;
    // Speed / top speed x WheelRotationSpeed (0 while the top speed is 0 or less).
    float GetWheelRotateSpeed() const;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void OnApplicationQuit() override;

private:
    void SpeedUpStep(Engine::RigidBody& body);
    float ClampTarget(float target) const;
    float Acceleration() const;
    void Publish(float speed);
    // Ends a nitro still running now instead of at its delayed call.
    void EndNitroNow();

    bool _isActive = false;
    float _targetVelocity = 0.0f;
    bool _canIncreaseTargetSpeed = true;
    Engine::TweenHandle _targetSpeedIncreaserTween;
    Engine::TweenHandle _nosDeActivatorTween;
};

}  // namespace CarSystem
