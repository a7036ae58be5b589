#pragma once
// A race built from options (the game, the scene tests and the benchmarks
// share it): a straight road along +z, a
// car whose rigid body is driven by a CarController built from the saved car
// slots through the car stats, the end-of-run rule, walls of pre-cut pieces
// that burst, and the scene value setters that publish the car and reset
// IsLevelWin when the scene comes to life.
//
// Layout (defaults): the road's top is the plane y = 0 over x in
// -RoadHalfWidth..RoadHalfWidth and z in -10..RoadLength; the car starts at
// z = CarStartZ floating just above the road (no gravity, height and
// rotation frozen, so only what it meets slows it); a solid barrier across
// the road at z = BarrierZ stops a car that drives that far. Each wall stands
// across the road at one of WallZ: a solid model and a hidden root of
// WallColumns x WallRows pieces (kinematic bodies with convex colliders) of
// PieceSize, the bottom row resting on the road.
//
// Scene data wires the run as the game does: raising LevelStarted starts the
// car; LevelCompleted and CarStopped stop it.
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/RigidBody.h"
#include "Scripts/CarSystem/CarController.h"
#include "Scripts/CarSystem/CarStat.h"
#include "Scripts/CarSystem/CarStatsSo.h"
#include "Scripts/CarSystem/CarStopController.h"
#include "Scripts/CustomRefValues/CarControllerRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"
#include "Scenes/RacePieceLook.h"
#include "Scenes/RaceSteering.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/Utilities/FractureObject.h"

namespace Scenes {

struct RaceOptions {
    static constexpr int ROAD_LAYER = 11;
    static constexpr int CAR_LAYER = 12;
    static constexpr int PIECE_LAYER = 13;

    float RoadLength = 600.0f;
    float RoadHalfWidth = 5.0f;
    // Off: the scene has no road of its own (the race's level brings one).
    bool WithRoad = true;
    float CarStartZ = 0.0f;
    Engine::Vector3 CarSize{1.6f, 1.0f, 3.0f};
    float CarMass = 1000.0f;
    // Gap between the car's underside and the road.
    float CarClearance = 0.05f;
    bool WithBarrier = true;
    float BarrierZ = 500.0f;

    // The car stats: base values, and the stat a part of level L adds
    // (PartStatPerLevel x L), for part levels 1..MaxLevel in every category.
    CarSystem::CarStat BaseStats{20.0f, 0.0f, 1.0f};
    CarSystem::CarStat PartStatPerLevel{10.0f, 1.0f, 0.5f};
    int MaxLevel = 5;
    float SpeedByWeightFactor = 0.1f;
    float MinCarSpeed = 15.0f;

    float StartVelocityPercentage = 0.2f;
    float MaxCarSpeed = 120.0f;
    float NosSpeedFactor = 2.0f;
    float NosDuration = 2.0f;

    std::vector<float> WallZ{60.0f};
    int WallColumns = 4;
    int WallRows = 2;
    Engine::Vector3 PieceSize{1.0f, 1.0f, 0.5f};
    float PieceMass = 1.0f;
    bool DestroyPieces = true;
    float PieceDestroyDelay = 3.0f;

    // Lane walls, steering and the car's model display.
    RaceSteeringOptions Steering;
};

// The assets of one application run; make them again after every application start.
struct RaceAssets {
    RaceOptions Options;
    PhysicsMergeSystem::MergableObjectLibrary* Library = nullptr;
    CarSystem::CarStatsSo* Stats = nullptr;
    Vostrel::Scripts::ReferenceValue::IntRef* BodyLevel = nullptr;
    Vostrel::Scripts::ReferenceValue::IntRef* WheelLevel = nullptr;
    Vostrel::Scripts::ReferenceValue::IntRef* EngineLevel = nullptr;
    Vostrel::Scripts::ReferenceValue::FloatRef* CurrentCarSpeed = nullptr;
    Vostrel::Scripts::ReferenceValue::Float01Ref* CurrentCarSpeedRatio = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsNosActive = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsBonusLevelActive = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsLevelWin = nullptr;
    CustomRefValue::CarControllerRef* Car = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* LevelStarted = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* LevelCompleted = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* CarStopped = nullptr;
    RaceSteeringAssets Steering;
    // What the road, walls and the other pieces look like.
    RacePieceLook Look;
};

RaceAssets MakeRaceAssets(Engine::Application& app, const RaceOptions& options = {});
Engine::SceneBuilder RaceSceneBuilder(const RaceAssets& assets);

// Saves the car's three slot records as the garage does (level -1: an empty slot).
void SaveRaceCar(int bodyLevel, int wheelLevel, int engineLevel);

// The components of a loaded race.
struct Race {
    CarSystem::CarController* Car = nullptr;
    Engine::RigidBody* CarBody = nullptr;
    CarSystem::CarStopController* Stop = nullptr;
    std::vector<Vostrel::Scripts::Utilities::FractureObject*> Walls;
};

// Finds the race's components in the running application.
Race FindRace(Engine::Application& app);

// The pieces of a wall, in their root's order.
std::vector<Engine::RigidBody*> WallPieces(const Vostrel::Scripts::Utilities::FractureObject& wall);
// The bottom centre of a wall: where a car hitting it pushes its pieces from.
Engine::Vector3 WallFoot(const Vostrel::Scripts::Utilities::FractureObject& wall);

}  // namespace Scenes
