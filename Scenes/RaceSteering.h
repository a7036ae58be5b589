#pragma once
// The race car's steering and look, for the race
// (RaceOptions::Steering): lane walls along both sides of the road, the
// swerve input and the car's steering, and the car model display on the race
// car, switched by the part levels the car stats publish, with its pose.
//
// Hierarchy added under the race's "Car" object:
//   CarBody                   the pose (CarModelRotateController): yaws
//     CarBodyModel            the model that rolls
//       (CarPitch > CarTilt     with WithEffectPivots)
//       BodyModels            the body activator: Body01..Body0n, "Frame" at level -1
//         Body0k / Frame      the wheel set activator, then the engine activator
//           Wheels01..0n      WheelFL, WheelFR, WheelRL, WheelRR
//           Engine01..0n
// and, beside the car, "CarSteering" (SwerveInput and CarSwerveMovement).
// Lane walls: "LaneWallLeft" and "LaneWallRight", static boxes carrying a
// RoadWall, their inner faces at x = -/+ RoadHalfWidth, along the whole road.
//
// Scene data: LevelStarted activates steering and pose; LevelCompleted ends
// the pose's steering and stops the steering; CarStopped stops the steering.
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Scripts/CarSystem/CarController.h"
#include "Scripts/CarSystem/CarModelRotateController.h"
#include "Scripts/CarSystem/CarSwerveMovement.h"
#include "Scripts/CarSystem/CarSwerveRotationData.h"
#include "Scripts/CarSystem/ModelActivator.h"
#include "Scenes/GarageCarDisplay.h"
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace Scenes {

struct RaceAssets;

struct RaceSteeringOptions {
    bool WithLaneWalls = true;
    float LaneWallThickness = 0.5f;
    float LaneWallHeight = 1.5f;

    bool WithSteering = true;
    float SwerveSpeed = 1.0f;
    bool Boundaries = true;
    // Keeps the default car (1.6 wide) clear of the lane walls.
    float MaxXPosition = 4.0f;
    Vostrel::Scripts::InputHelpers::SwerveInput::UpdateType SwerveUpdate =
        Vostrel::Scripts::InputHelpers::SwerveInput::UpdateType::PerFrame;

    // The pose's tuning: one asset per body level up to TuningCount (-1: one
    // per part level); the yaw and roll rates grow by RotateSpeedPerLevel a level.
    int TuningCount = -1;
    float RotateSpeed = 10.0f;
    float RotateSpeedPerLevel = 1.0f;
    float MinSwerveSpeed = 2.0f;
    float MaxYAngle = 20.0f;

    // Two pivots between the rolling model and the body models, "CarPitch"
    // and "CarTilt" below it, for the car's braking pitch and obstacle tilt.
    bool WithEffectPivots = false;
    // An empty wheel slot (level -1) shows a set of bare wheels ("BareWheels"),
    // so the car still rolls on four wheels that the pose and the skid marks find.
    bool BareWheelsForEmptySlot = false;
};

// Before its first frame, writes 1 into each of Levels that holds 0 (a part
// level that was never saved), as the model activators themselves do. It runs
// before them, so a body model shown for level 1 finds its wheel set's and
// engine's levels already in place and shows them in the same frame, in time
// for the pose's wheel lookup.
class MissingPartLevelsAsOne : public Engine::Component {
public:
    std::vector<Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef>> Levels;

protected:
    void OnFirstFrame() override;
};

struct RaceSteeringAssets {
    CarDisplayAssets Display;
    std::vector<CarSystem::CarSwerveRotationData*> Tunings;
};

RaceSteeringAssets MakeRaceSteeringAssets(Engine::Application& app, const RaceSteeringOptions& options, int maxLevel);

// Adds the lane walls, the steering and the car display to a race being built.
void BuildRaceSteering(Engine::Scene& scene, Engine::SceneObject& carObject, CarSystem::CarController& car,
                       const RaceAssets& assets);

// The steering parts of a loaded race (null where the scene has none).
struct RaceSteering {
    Vostrel::Scripts::InputHelpers::SwerveInput* Swerve = nullptr;
    CarSystem::CarSwerveMovement* Movement = nullptr;
    CarSystem::CarModelRotateController* Pose = nullptr;
    CarSystem::ModelActivator* Body = nullptr;
    Engine::SceneObject* CarBody = nullptr;
    Engine::SceneObject* CarBodyModel = nullptr;
    Engine::SceneObject* LeftWall = nullptr;
    Engine::SceneObject* RightWall = nullptr;
};

RaceSteering FindRaceSteering(Engine::Application& app);

}  // namespace Scenes
