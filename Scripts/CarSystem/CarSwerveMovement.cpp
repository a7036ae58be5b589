#include "Scripts/CarSystem/CarSwerveMovement.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Physics.h"
#include "Scripts/Road/RoadWall.h"

namespace CarSystem {
namespace {

using Engine::Vector2;
using Engine::Vector3;

bool IsRoadWall(const Engine::RaycastHit& hit) {
    if (hit.Collider && hit.Collider->Object().GetComponent<Road::RoadWall>()) return true;
    return hit.Transform && hit.Transform->Object().GetComponent<Road::RoadWall>();
}

}  // namespace

void CarSwerveMovement::Activity(bool activity) { _isActive = activity; }

void CarSwerveMovement::AddSwerveInput() {
    using Vostrel::Scripts::InputHelpers::SwerveInput;
    auto* input = Object().GetComponent<SwerveInput>();
    if (!input) input = Object().AddComponent<SwerveInput>();
    if (input == SwerveController.Get()) return;
    const bool subscribed = IsActiveAndEnabled();
    if (subscribed) OnDisable();
    SwerveController = input;
    if (subscribed) OnEnable();
}

void CarSwerveMovement::OnEnable() {
    if (auto* swerve = SwerveController.Get()) {
        swerve->OnSwerve.Add(this, &CarSwerveMovement::OnSwerveDelta);
    } else {
        Engine::Log::Error(NO_SWERVE_INPUT_ERROR, this);
    }
    if (!CarTransform.Get()) Engine::Log::Error(NO_CAR_ERROR, this);
}

void CarSwerveMovement::OnDisable() {
    if (auto* swerve = SwerveController.Get()) swerve->OnSwerve.Remove(this, &CarSwerveMovement::OnSwerveDelta);
}

void CarSwerveMovement::OnSwerveDelta(Vector2 delta) {
    if (!_isActive) return;
    if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) {
        Engine::Log::Error(BAD_SWERVE_ERROR, this);
        return;
    }
    Engine::Transform* car = CarTransform.Get();
    // A car that is gone is not steered (one never given was told at enabling).
    if (!car) return;

    // The step runs on the physics step length, the glide's decay on the
    // time of the update that sampled the finger.
    const float k = SwerveSpeed * Engine::Time::PhysicsStep();
    const float swipe = delta.x * k;
    float step = swipe;
    if (step == 0.0f) {
        step = k * _targetDeltaX;
        _targetDeltaX += (0.0f - _targetDeltaX) * std::clamp(Engine::Time::Delta() * GLIDE_DECAY_RATE, 0.0f, 1.0f);
    }
    if (Boundaries) {
        const Vector3 local = car->LocalPosition();
        const Vector2 v(step, delta.y * k);
        step = BoundedStep(*car, Vector2(step + local.x, v.y + local.y), v).x;
    }

    Vector3 position = car->Position();
    position.x += step;
    if (!std::isfinite(step) || !std::isfinite(position.x)) {
        Engine::Log::Error(BAD_SWERVE_ERROR, this);
        return;
    }
    // A blocked swipe leaves the smaller amount it was allowed; a glide keeps decaying.
    if (swipe != 0.0f) _targetDeltaX = step / k;
    car->SetPosition(position);
}

Vector2 CarSwerveMovement::BoundedStep(const Engine::Transform& car, Vector2 finalPosition, Vector2 delta) const {
    const Vector3 carPosition = car.Position();
    Vector2 v = delta;
    // The band is tested on the local x, corrected on the world x (the two
    // agree while the car's parent sits at x = 0).
    if (finalPosition.x < -MaxXPosition) {
        v.x = -MaxXPosition - carPosition.x;
    } else if (finalPosition.x > MaxXPosition) {
        v.x = MaxXPosition - carPosition.x;
    }

    const float length = v.Magnitude();
    // A step that goes nowhere has no direction to look in.
    if (!(length > MIN_STEP_LENGTH)) return v;
    const Vector3 origin(carPosition.x, RAY_HEIGHT, carPosition.z);
    const auto hit = Engine::Physics::RaycastIgnoring(car, origin, Vector3(v.x, v.y, 0.0f), length + WALL_GAP,
                                                      Engine::Physics::DEFAULT_RAYCAST_LAYERS,
                                                      Engine::QueryTriggerMode::Ignore);
    if (!hit || !IsRoadWall(*hit)) return v;
    if (hit->Distance < WALL_GAP) return Vector2::Zero();
    return v * ((hit->Distance - WALL_GAP) / length);
}

}  // namespace CarSystem
