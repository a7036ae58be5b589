#pragma once
// The race with what the car crashes through and picks up: the
// race of RaceTrack.h (its road, car, walls of pre-cut pieces and start/stop
// wiring) plus the car's contact component, crashable gates (with their
// destroyers, an optional bending gate mesh and optional money givers),
// crashable walls over the race's fracture walls, money and nitro pick-ups
// and a main camera. The pieces are built by Scenes/RacePieces.h.
//
// Gates stand across the road at their z: a trigger box the width of the
// road, 3 high, on the gate's object at height 1.5. A money giver is the
// gate's child; its copies appear at the car's x and z (a value setter fills
// the spawn point with the car's transform, as the game's scene does) at
// height 0.6, inside the car's body (so they burst out behind it, below the
// camera's view of the car), and go back to the pool MoneyDeSpawnDelay real
// seconds later.
// Pick-ups are 1-unit trigger boxes at height 0.75 whose model child hovers
// and spins. The camera rides 8 units behind and 3 above the car
// (CameraFollowsCar), or stands still 20 units before the start looking
// down the road.
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Template.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Mesh.h"
#include "Scripts/Collectibles/MoneyCollectible.h"
#include "Scripts/Collectibles/NosCollectible.h"
#include "Scripts/CrashableObjects/CrashableDestroyer.h"
#include "Scripts/CrashableObjects/Gate.h"
#include "Scripts/CrashableObjects/GateHitBlendShapeFX.h"
#include "Scripts/CrashableObjects/Wall.h"
#include "Scripts/ResourceGiver/ResourceGiverController.h"
#include "Scenes/RaceTrack.h"
#include "Vostrel/Scripts/ColliderSystem/PlayerCollider.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Scenes {

struct GateSetup {
    float Z = 40.0f;
    float Difficulty = 1.0f;
    bool SlowMotion = false;
    bool WithDestroyer = true;
    // A gate mesh bent by its own trigger just before the gate.
    bool WithBend = false;
    // Copies thrown by a money giver on the gate (none without a giver).
    int MoneyCount = 0;
    // What the giver throws (nullptr: the race's Money template).
    Engine::Template* Money = nullptr;
};

// One per wall of the race (RaceOptions::WallZ); walls without one take the defaults.
struct CrashWallSetup {
    float Difficulty = 1.0f;
    bool SlowMotion = false;
    float FracturePower = 2.0f;
    bool WithDestroyer = false;
    // Copies thrown by a money giver on the wall, and what it throws (nullptr: the race's Money template).
    int MoneyCount = 0;
    Engine::Template* Money = nullptr;
};

struct RaceCrashOptions {
    RaceOptions Race;
    std::vector<GateSetup> Gates;
    std::vector<CrashWallSetup> Walls;
    std::vector<float> MoneyPickupZ;
    int PickupProfit = 1;
    std::vector<float> NosPickupZ;
    float HoverDistance = 0.5f;
    float HoverDuration = 1.0f;
    float SpinSpeed = 90.0f;
    // The worth of one thrown copy, and the real seconds it lives.
    int MoneyWorth = 5;
    float MoneyDeSpawnDelay = 2.0f;
    bool CameraFollowsCar = true;
    // Crashables without a crash particle (to see that the crash still runs).
    bool WithCrashParticle = true;

    static constexpr int MONEY_LAYER = 14;
    static constexpr float GATE_HEIGHT = 3.0f;
    static constexpr float GATE_DEPTH = 0.5f;
    static constexpr float SPAWN_HEIGHT = 0.6f;
    static constexpr float PICKUP_HEIGHT = 0.75f;
};

// The assets of one application run; make them again after every application start.
struct RaceCrashAssets {
    RaceCrashOptions Options;
    RaceAssets Race;
    Engine::Template* CrashParticle = nullptr;
    Engine::Template* Money = nullptr;
    Engine::Mesh* GateMesh = nullptr;
    Vostrel::Scripts::ReferenceValue::IntRef* EarnedInRace = nullptr;
    Vostrel::Scripts::ReferenceValue::TransformRef* MoneySpawnPoint = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* MoneyCollected = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* NosCollected = nullptr;
    // Raised by the level's pieces for the scene to answer: a gate or a wall
    // crashed by the car, a plain obstacle hit, the finish line crossed (the
    // finish also writes true to IsLevelWin).
    Vostrel::Scripts::ScriptableEvent::GameEvent* GateHit = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* WallHit = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* ObstacleHit = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* FinishReached = nullptr;
};

RaceCrashAssets MakeRaceCrashAssets(Engine::Application& app, const RaceCrashOptions& options = {});
Engine::SceneBuilder RaceCrashSceneBuilder(const RaceCrashAssets& assets);

// The components of a loaded crash race, in the order of their options.
struct RaceCrash {
    Race Base;
    Vostrel::Scripts::ColliderSystem::PlayerCollider* Contacts = nullptr;
    std::vector<CrashableObjects::Gate*> Gates;
    std::vector<CrashableObjects::Wall*> Walls;
    std::vector<CrashableObjects::GateHitBlendShapeFX*> Bends;
    std::vector<ResourceGiver::ResourceGiverController*> Givers;
    std::vector<Collectibles::MoneyCollectible*> MoneyPickups;
    std::vector<Collectibles::NosCollectible*> NosPickups;
    Engine::Camera* Camera = nullptr;
};

RaceCrash FindRaceCrash(Engine::Application& app);

}  // namespace Scenes
