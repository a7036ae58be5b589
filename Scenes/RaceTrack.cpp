/*
 * Builds a complete drivable race from a set of options and offers helpers to save its car and
 * inspect it once loaded. MakeRaceAssets creates the shared references, events, part library and
 * looks; RaceSceneBuilder turns them into a function that fills a scene. The car controller, stop
 * rule and steering never call one another from here: they meet through the shared speed, flag and
 * level references and through the three race events. The assets must therefore exist before the
 * builder runs, and both belong to the same application run.
 */
#include "Scenes/RaceTrack.h"

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GarageScene.h"
#include "Scenes/RacePieces.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

namespace Scenes {
namespace {

using CarSystem::CarController;
using Engine::SceneObject;
using Engine::Vector3;
using PhysicsMergeSystem::MergableObjectCategory;
using Vostrel::Scripts::ReferenceValue::ValueSetter;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;
using Vostrel::Scripts::Utilities::FractureObject;

// A listener answering `event` by starting (true) or stopping (false) the car.
void ListenAndSetCar(Engine::Scene& s, const std::string& name, GameEvent* event, CarController* car, bool active) {
    auto* listener = s.CreateObject(name)->AddComponent<GameEventListener>();
    listener->Event = event;
    listener->Response.Add(car, &CarController::SetActivate, active);
}

}  // namespace

// The options are copied into the result, so the scene is later built from the same values the
// assets were made from. Changing the caller's options afterwards has no effect.
RaceAssets MakeRaceAssets(Engine::Application& app, const RaceOptions& options) {
    using namespace Vostrel::Scripts::ReferenceValue;
    Engine::AssetRegistry& assets = app.Assets();
    RaceAssets r;
    r.Options = options;
    r.Library = assets.Create<PhysicsMergeSystem::MergableObjectLibrary>("PartLibrary");
    for (int level = 1; level <= options.MaxLevel; ++level) {
        // Each level gets one part per category, so the default MaxLevel of 5 puts 15 parts in the
        // library.
        for (MergableObjectCategory c :
             {MergableObjectCategory::Body, MergableObjectCategory::Engine, MergableObjectCategory::Wheel}) {
            const float l = static_cast<float>(level);
            const CarSystem::CarStat& per = options.PartStatPerLevel;
            // Part stats grow linearly from zero: with the defaults a level 3 part carries top
            // speed 30, weight 3 and acceleration 1.5.
            auto* data = CreatePartData(
                assets, c, level, CarSystem::CarStat(per.TopSpeed * l, per.Weight * l, per.SpeedIncreaseAcceleration * l));
            r.Library->Objects.emplace_back(data);
        }
    }
    r.BodyLevel = assets.Create<IntRef>("BodyLevel");
    r.WheelLevel = assets.Create<IntRef>("WheelLevel");
    r.EngineLevel = assets.Create<IntRef>("EngineLevel");
    r.Stats = assets.Create<CarSystem::CarStatsSo>("CarStats");
    r.Stats->BaseStats = options.BaseStats;
    r.Stats->SpeedByWeightFactor = options.SpeedByWeightFactor;
    r.Stats->MinCarSpeed = options.MinCarSpeed;
    r.Stats->ObjectLibrary = r.Library;
    // The stats and the car display hold the same three level references. Replacing one on only
    // one side would leave the models showing other levels than the stats work with.
    r.Stats->BodyLevel = r.BodyLevel;
    r.Stats->WheelLevel = r.WheelLevel;
    r.Stats->EngineLevel = r.EngineLevel;
    r.CurrentCarSpeed = assets.Create<FloatRef>("CurrentCarSpeed");
    r.CurrentCarSpeedRatio = assets.Create<Float01Ref>("CurrentCarSpeedRatio");
    r.IsNosActive = assets.Create<BoolRef>("IsNosActive");
    r.IsBonusLevelActive = assets.Create<BoolRef>("IsBonusLevelActive");
    r.IsLevelWin = assets.Create<BoolRef>("IsLevelWin");
    // Created without a car; the PlayerCarSetter object in the scene carries the controller to it.
    r.Car = assets.Create<CustomRefValue::CarControllerRef>("PlayerCar");
    r.LevelStarted = assets.Create<GameEvent>("LevelStarted");
    r.LevelCompleted = assets.Create<GameEvent>("LevelCompleted");
    r.CarStopped = assets.Create<GameEvent>("CarStopped");
    // MaxLevel is passed on so that the display assets cover the same levels as the part library.
    r.Steering = MakeRaceSteeringAssets(app, options.Steering, options.MaxLevel);
    r.Look = MakeRacePieceLook(app);
    return r;
}

Engine::SceneBuilder RaceSceneBuilder(const RaceAssets& assets) {
    // Captures the assets by value, so the builder may outlive the caller's struct. The copy still
    // holds raw pointers to the assets themselves, so it must not be used after a new application
    // start.
    return [assets](Engine::Scene& s) {
        const RaceOptions& o = assets.Options;

        // The road's top is the plane y = 0 from z = -10 on.
        const Vector3 roadStart(0.0f, 0.0f, -10.0f);
        if (o.WithRoad) {
            RoadSetup road;
            road.Width = o.RoadHalfWidth * 2.0f;
            // The start lies behind the origin, so subtracting it lengthens the road: 600 - (-10)
            // = 610 units, ending at z = 600.
            road.Length = o.RoadLength - roadStart.z;
            BuildRoad(s, nullptr, roadStart, road, assets.Look);
        }
        if (o.WithBarrier) BuildBarrier(s, nullptr, {0.0f, 0.0f, o.BarrierZ}, o.RoadHalfWidth * 2.0f, assets.Look);

        // The car: a body floating just above the road, driven forward by its controller.
        SceneObject* carObject = s.CreateObject("Car");
        carObject->SetLayer(RaceOptions::CAR_LAYER);
        // The position is the centre of the box, hence half the height plus the gap: 1.0 * 0.5 +
        // 0.05 = 0.55 with the defaults.
        carObject->GetTransform().SetPosition({0.0f, o.CarSize.y * 0.5f + o.CarClearance, o.CarStartZ});
        carObject->AddComponent<Engine::BoxCollider>(o.CarSize);
        auto* body = carObject->AddComponent<Engine::RigidBody>();
        body->SetMass(o.CarMass);
        body->SetUseGravity(false);
        body->SetConstraints(Engine::RigidBodyConstraints::FreezePositionY | Engine::RigidBodyConstraints::FreezeRotation);
        // A fast car could otherwise pass through a thin wall between two physics steps: at 120
        // units per second a 0.02 s step covers 2.4 units, while a default piece is 0.5 deep.
        body->SetCollisionDetection(Engine::CollisionDetectionMode::ContinuousDynamic);
        // A stand-in for the car's model.
        SceneObject* model = s.CreateObject("CarModel", carObject);
        // The scale goes on this child and not on the car, whose other children, such as the
        // steering's CarBody, would inherit it.
        model->GetTransform().SetLocalScale(o.CarSize);
        auto* car = carObject->AddComponent<CarController>();
        car->CarStat = assets.Stats;
        car->CurrentCarSpeed = assets.CurrentCarSpeed;
        car->CurrentCarSpeedRatio = assets.CurrentCarSpeedRatio;
        car->Body = body;
        car->StartVelocityPercentage = o.StartVelocityPercentage;
        car->MaxCarSpeed = o.MaxCarSpeed;
        car->NosSpeedFactor = o.NosSpeedFactor;
        car->NosDuration = o.NosDuration;
        car->IsNosActive = assets.IsNosActive;

        auto* stop = s.CreateObject("CarStop")->AddComponent<CarSystem::CarStopController>();
        // The same speed reference the car controller was given above, which is how the stop rule
        // follows the car without a pointer to it.
        stop->CurrentSpeed = assets.CurrentCarSpeed;
        stop->IsBonusLevelActive = assets.IsBonusLevelActive;
        stop->LevelCompletedEvent = assets.LevelCompleted;
        stop->CarStoppedEvent = assets.CarStopped;
        stop->IsLevelWin = assets.IsLevelWin;

        ListenAndSetCar(s, "StartCarOnLevelStarted", assets.LevelStarted, car, true);
        ListenAndSetCar(s, "StopCarOnLevelCompleted", assets.LevelCompleted, car, false);
        ListenAndSetCar(s, "StopCarOnCarStopped", assets.CarStopped, car, false);
        // Runs after the controller is in place, since the pose keeps a pointer to it and the
        // movement one to the car's transform.
        BuildRaceSteering(s, *carObject, *car, assets);

        // A setter has a value field for each kind of reference; the one filled must match the
        // type of Reference, here the car controller and below a bool.
        auto* carSetter = s.CreateObject("PlayerCarSetter")->AddComponent<ValueSetter>();
        carSetter->Reference = assets.Car;
        carSetter->CarControllerValue = car;
        auto* winReset = s.CreateObject("LevelWinReset")->AddComponent<ValueSetter>();
        winReset->Reference = assets.IsLevelWin;
        winReset->BoolValue = false;

        // One wall per entry, named by its index: the default list gives a single "Wall 0" at z =
        // 60, and an empty list gives none.
        for (std::size_t i = 0; i < o.WallZ.size(); ++i) {
            BuildWall(s, nullptr, {0.0f, 0.0f, o.WallZ[i]}, WallCut::Of(o), assets.Look, "Wall " + std::to_string(i));
        }
    };
}

void SaveRaceCar(int bodyLevel, int wheelLevel, int engineLevel) {
    using CarSystem::CarStatsSo;
    using PhysicsMergeSystem::MergableObjectSaveData;
    // Each record is stored under the key CarStatsSo itself derives for that slot, so the names
    // and categories must stay paired. The levels are written as given, without a range check.
    Engine::SaveStore& saves = Engine::Saves();
    saves.SaveRecord(CarStatsSo::GetSaveKey(CarStatsSo::BODY_STAT_NAME),
                     MergableObjectSaveData(bodyLevel, MergableObjectCategory::Body));
    saves.SaveRecord(CarStatsSo::GetSaveKey(CarStatsSo::WHEEL_STAT_NAME),
                     MergableObjectSaveData(wheelLevel, MergableObjectCategory::Wheel));
    saves.SaveRecord(CarStatsSo::GetSaveKey(CarStatsSo::ENGINE_STAT_NAME),
                     MergableObjectSaveData(engineLevel, MergableObjectCategory::Engine));
}

Race FindRace(Engine::Application& app) {
    Race r;
    r.Car = app.FindFirst<CarController>();
    // Stays null when there is no car, or when the controller's body handle is empty.
    r.CarBody = r.Car ? r.Car->Body.Get() : nullptr;
    r.Stop = app.FindFirst<CarSystem::CarStopController>();
    r.Walls = app.FindAll<FractureObject>();
    return r;
}

std::vector<Engine::RigidBody*> WallPieces(const FractureObject& wall) {
    std::vector<Engine::RigidBody*> pieces;
    // A wall without a fracture root yields an empty list, and children without a rigid body are
    // left out, so an index here can differ from the child index.
    if (const Engine::Transform* root = wall.FracturesRoot.Get()) {
        for (const Engine::Transform* child : root->Children()) {
            if (auto* body = child->Object().GetComponent<Engine::RigidBody>()) pieces.push_back(body);
        }
    }
    return pieces;
}

// Relies on the wall object's origin lying on the road: the default wall is placed at (0, 0, 60).
Vector3 WallFoot(const FractureObject& wall) { return wall.GetTransform().Position(); }

}  // namespace Scenes
