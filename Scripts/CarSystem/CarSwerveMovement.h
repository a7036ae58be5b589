#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"

namespace CarSystem {

// Steers the race car along x by the player's horizontal swipes. Each swerve
// delta moves the car by delta.x x SwerveSpeed x the physics step length;
// when the finger rests the car glides on by its last steering amount, which
// decays towards 0. With Boundaries the car stays within MaxXPosition of
// x = 0 and stops WALL_GAP short of a road wall found by a ray from the car
// (the ray passes over the car's own colliders and over triggers, so a
// pick-up or a gate standing before a wall never lets the car through it).
//
// The steering amount (the last swerve delta taken over, bounded by the
// band and the walls) is what the car's pose leans by.
class CarSwerveMovement : public Engine::Component {
public:
    static constexpr float WALL_GAP = 0.6f;
    static constexpr float RAY_HEIGHT = 0.5f;
    static constexpr float GLIDE_DECAY_RATE = 5.0f;
    static constexpr float MIN_STEP_LENGTH = 0.00001f;

    static constexpr const char* NO_SWERVE_INPUT_ERROR = "CarSwerveMovement has no swerve input";
    static constexpr const char* NO_CAR_ERROR = "CarSwerveMovement has no car to move";
    static constexpr const char* BAD_SWERVE_ERROR = "CarSwerveMovement: a swerve that is not a finite number is ignored";

    // The source of swerve deltas (subscribed while this component is enabled).
    Engine::Handle<Vostrel::Scripts::InputHelpers::SwerveInput> SwerveController;
    // Scales a swerve delta into a sideways step per physics step length.
    float SwerveSpeed = 1.0f;
    // The car that is moved.
    Engine::Handle<Engine::Transform> CarTransform;
    // Whether the lateral bound and the wall stop apply.
    bool Boundaries = false;
    // Half-width of the allowed band around x = 0 (scene data sets it).
    float MaxXPosition = 0.0f;

    // Steering responds only while active (inactive at creation).
    void Activity(bool activity);
    bool IsActive() const { return _isActive; }
    // The steering amount, in input units per sample.
    float GetFixedTargetX() const { return _targetDeltaX; }
    // Takes the SwerveInput on this object as SwerveController, adding one when there is none.
    void AddSwerveInput();

    // The swerve handler: one sideways step for one delta.
    void OnSwerveDelta(Engine::Vector2 delta);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    // The step (delta) towards `finalPosition` cut to the band and short of a road wall.
    Engine::Vector2 BoundedStep(const Engine::Transform& car, Engine::Vector2 finalPosition, Engine::Vector2 delta) const;

    bool _isActive = false;
    float _targetDeltaX = 0.0f;
};

}  // namespace CarSystem
