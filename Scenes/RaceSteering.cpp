/*
 * Wires lane walls, swerve steering and the levelled car display into a race scene that is still
 * being built. The assets come first: one display set and a list of rotation tunings, made once
 * per application and handed in through RaceAssets. BuildRaceSteering then creates the scene
 * objects, points them at the shared part level references and hooks steering and pose to the race
 * events. FindRaceSteering later recovers the same parts from the loaded scene.
 */
#include "Scenes/RaceSteering.h"

#include <string>

#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshRenderer.h"
#include "Scenes/RacePieces.h"
#include "Scenes/RaceTrack.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

namespace Scenes {
namespace {

using CarSystem::CarModelRotateController;
using CarSystem::CarSwerveMovement;
using CarSystem::ModelActivator;
using Engine::SceneObject;
using Engine::Vector3;
using PhysicsMergeSystem::MergableObjectCategory;
using Vostrel::Scripts::InputHelpers::SwerveInput;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;

// The argument is bound when the listener is wired, so each raise of the event passes the same
// value. A is deduced from both the method and the argument, so the two types must agree exactly.
template <class T, class A>
void Listen(Engine::Scene& s, const std::string& name, GameEvent* event, T* target, void (T::*method)(A), A argument) {
    auto* listener = s.CreateObject(name)->AddComponent<GameEventListener>();
    listener->Event = event;
    listener->Response.Add(target, method, argument);
}

}  // namespace

RaceSteeringAssets MakeRaceSteeringAssets(Engine::Application& app, const RaceSteeringOptions& options, int maxLevel) {
    RaceSteeringAssets a;
    a.Display = MakeCarDisplayAssets(app, maxLevel);
    // A negative count means one tuning per part level, while 0 skips the loop and leaves Tunings
    // empty.
    const int tunings = options.TuningCount < 0 ? maxLevel : options.TuningCount;
    for (int level = 1; level <= tunings; ++level) {
        auto* data = app.Assets().Create<CarSystem::CarSwerveRotationData>(LevelName("CarSwerveRotation", level));
        // Level 1 gets the plain base rate. With the defaults, level 3 gets 10 + 1 * 2 = 12, used
        // for both yaw and roll.
        const float rate = options.RotateSpeed + options.RotateSpeedPerLevel * static_cast<float>(level - 1);
        data->CarBodyYRotateSpeed = rate;
        data->CarModelZRotateSpeed = rate;
        data->MinSwerveSpeed = options.MinSwerveSpeed;
        data->MaxYAngle = options.MaxYAngle;
        a.Tunings.push_back(data);
    }
    return a;
}

void BuildRaceSteering(Engine::Scene& s, SceneObject& carObject, CarSystem::CarController& car, const RaceAssets& r) {
    const RaceOptions& o = r.Options;
    const RaceSteeringOptions& st = o.Steering;
    // Walls are built before the steering check, so a race without steering can still have them.
    // Their length adds the 10 units behind the origin: 600 + 10 = 610 from z = -10 ends at z =
    // 600, level with the road's end.
    if (st.WithLaneWalls) {
        // Along the whole road, which starts at z = -10.
        BuildLaneWalls(s, nullptr, {0.0f, 0.0f, -10.0f}, o.RoadHalfWidth, o.RoadLength + 10.0f, st.LaneWallThickness,
                       st.LaneWallHeight, r.Look);
    }
    if (!st.WithSteering) return;

    SceneObject* steering = s.CreateObject("CarSteering");
    auto* missingLevels = steering->AddComponent<MissingPartLevelsAsOne>();
    // The body level is not listed here, because its own activator turns 0 into 1.
    for (IntRef* level : {r.WheelLevel, r.EngineLevel}) missingLevels->Levels.emplace_back(level);
    auto* swerve = steering->AddComponent<SwerveInput>();
    swerve->TargetUpdateType = st.SwerveUpdate;
    swerve->ActiveOnStart = true;
    auto* movement = steering->AddComponent<CarSwerveMovement>();
    movement->SwerveController = swerve;
    movement->SwerveSpeed = st.SwerveSpeed;
    movement->CarTransform = &carObject.GetTransform();
    movement->Boundaries = st.Boundaries;
    // With the defaults the car's side reaches 4.0 + 0.8 = 4.8, short of the wall's inner face at
    // 5.0.
    movement->MaxXPosition = st.MaxXPosition;

    // The display: the pose on the yawing body, the model below it rolling.
    SceneObject* carBody = s.CreateObject("CarBody", &carObject);
    SceneObject* model = s.CreateObject("CarBodyModel", carBody);
    SceneObject* holder = model;
    // The inner call runs first, so CarPitch hangs under the model and CarTilt under CarPitch. The
    // body models then go below the innermost pivot, or straight below the model when there are
    // none.
    if (st.WithEffectPivots) holder = s.CreateObject("CarTilt", s.CreateObject("CarPitch", model));
    SceneObject* bodies = s.CreateObject("BodyModels", holder);
    auto* bodyActivator = bodies->AddComponent<ModelActivator>();
    bodyActivator->LevelRef = r.BodyLevel;
    // Models are appended from level 1 upwards, so level k sits at index k - 1.
    for (int level = 1; level <= CarModelCount(r.Steering.Display, MergableObjectCategory::Body); ++level) {
        bodyActivator->Models.emplace_back(BuildCarBodyModel(s, bodies, r.Steering.Display, level, r.WheelLevel, r.EngineLevel, r.Options.Steering.BareWheelsForEmptySlot));
    }
    bodyActivator->SetPrimitiveModel = true;
    bodyActivator->PrimitiveModel = BuildCarBodyModel(s, bodies, r.Steering.Display, ModelActivator::PRIMITIVE_LEVEL, r.WheelLevel, r.EngineLevel, r.Options.Steering.BareWheelsForEmptySlot);

    auto* pose = carBody->AddComponent<CarModelRotateController>();
    pose->CarActivator = bodyActivator;
    pose->CarControllerAccess = &car;
    pose->ModelTransform = &model->GetTransform();
    pose->CarSwerveMovementAccess = movement;
    // Same order as the tunings were made, level 1 first; BodyIndex shares the reference that
    // switches the body models.
    for (auto* data : r.Steering.Tunings) pose->SwerveData.emplace_back(data);
    pose->BodyIndex = r.BodyLevel;

    Listen(s, "SteerOnLevelStarted", r.LevelStarted, movement, &CarSwerveMovement::Activity, true);
    Listen(s, "PoseOnLevelStarted", r.LevelStarted, pose, &CarModelRotateController::SetActivity, true);
    // Wired by hand because LevelCompleted takes no argument, which Listen requires.
    auto* completed = s.CreateObject("PoseOnLevelCompleted")->AddComponent<GameEventListener>();
    completed->Event = r.LevelCompleted;
    completed->Response.Add(pose, &CarModelRotateController::LevelCompleted);
    Listen(s, "SteerOffOnLevelCompleted", r.LevelCompleted, movement, &CarSwerveMovement::Activity, false);
    // Only the movement answers CarStopped here; the pose gets no listener for it.
    Listen(s, "SteerOffOnCarStopped", r.CarStopped, movement, &CarSwerveMovement::Activity, false);
}

void MissingPartLevelsAsOne::OnFirstFrame() {
    for (const auto& handle : Levels) {
        // Only 0 is replaced: -1, an empty slot, stays as it is, and an unset handle is skipped.
        if (IntRef* level = handle.Get(); level && level->Value() == 0) level->SetValue(1);
    }
}

RaceSteering FindRaceSteering(Engine::Application& app) {
    RaceSteering r;
    r.Movement = app.FindFirst<CarSwerveMovement>();
    // Taken from the movement instead of searched for, so it is the very input that steers this
    // car.
    if (r.Movement) r.Swerve = r.Movement->SwerveController.Get();
    r.Pose = app.FindFirst<CarModelRotateController>();
    if (r.Pose) {
        r.Body = r.Pose->CarActivator.Get();
        r.CarBody = &r.Pose->Object();
        if (Engine::Transform* model = r.Pose->ModelTransform.Get()) r.CarBodyModel = &model->Object();
    }
    if (Engine::Scene* scene = app.ActiveScene()) {
        r.LeftWall = scene->FindObject("LaneWallLeft");
        r.RightWall = scene->FindObject("LaneWallRight");
    }
    return r;
}

}  // namespace Scenes
