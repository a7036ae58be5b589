#include "Scenes/RaceCrash.h"

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Render/Primitives.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Scripts/ResourceGiver/MoneyResource.h"
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

namespace Scenes {
namespace {

using CrashableObjects::Crashable;
using Engine::SceneObject;
using Engine::Vector3;

void Configure(Crashable& c, const RaceCrashAssets& a, float difficulty, bool slowMotion) {
    c.CurrentCarSpeed = a.Race.CurrentCarSpeed;
    if (a.Options.WithCrashParticle) c.CrashParticle = a.CrashParticle;
    c.Difficulty = difficulty;
    c.CarStat = a.Race.Stats;
    c.ActivateSlowMotionOnHit = slowMotion;
}

Engine::BoxCollider* AddTrigger(SceneObject* o, Vector3 size) {
    auto* box = o->AddComponent<Engine::BoxCollider>(size);
    box->SetTrigger(true);
    return box;
}

void BuildGate(Engine::Scene& s, const RaceCrashAssets& a, const GateSetup& setup, int index) {
    const RaceOptions& race = a.Race.Options;
    if (setup.WithBend) {
        // The bending mesh has a trigger of its own, just before the gate's.
        SceneObject* bend = s.CreateObject("GateBend " + std::to_string(index));
        bend->GetTransform().SetPosition({0.0f, RaceCrashOptions::GATE_HEIGHT * 0.5f, setup.Z - 1.0f});
        AddTrigger(bend, {race.RoadHalfWidth * 2.0f, RaceCrashOptions::GATE_HEIGHT, RaceCrashOptions::GATE_DEPTH});
        auto* mesh = bend->AddComponent<Engine::SkinnedMeshRenderer>();
        mesh->SharedMesh = a.GateMesh;
        bend->AddComponent<CrashableObjects::GateHitBlendShapeFX>()->GateMesh = mesh;
    }

    SceneObject* gate = s.CreateObject("Gate " + std::to_string(index));
    gate->GetTransform().SetPosition({0.0f, RaceCrashOptions::GATE_HEIGHT * 0.5f, setup.Z});
    AddTrigger(gate, {race.RoadHalfWidth * 2.0f, RaceCrashOptions::GATE_HEIGHT, RaceCrashOptions::GATE_DEPTH});
    Configure(*gate->AddComponent<CrashableObjects::Gate>(), a, setup.Difficulty, setup.SlowMotion);
    if (setup.WithDestroyer) gate->AddComponent<CrashableObjects::CrashableDestroyer>();

    if (setup.MoneyCount > 0) {
        SceneObject* giverObject = s.CreateObject("MoneyGiver", gate);
        SceneObject* height = s.CreateObject("SpawnHeight", giverObject);
        height->GetTransform().SetPosition({0.0f, RaceCrashOptions::SPAWN_HEIGHT, setup.Z});
        auto* giver = giverObject->AddComponent<ResourceGiver::ResourceGiverController>();
        giver->ResourceTemplate = a.Money;
        giver->SpawnCount = setup.MoneyCount;
        giver->DeSpawnDelay = a.Options.MoneyDeSpawnDelay;
        giver->ResourceSpawnTransformY = &height->GetTransform();
        giver->ThrowDirection = Vector3(0.0f, 1.0f, 1.0f);
        giver->TargetSpawnXZPosition = a.MoneySpawnPoint;
    }
}

template <class T>
T* BuildPickup(Engine::Scene& s, const RaceCrashAssets& a, const std::string& name, float z) {
    SceneObject* pickup = s.CreateObject(name);
    pickup->GetTransform().SetPosition({0.0f, RaceCrashOptions::PICKUP_HEIGHT, z});
    AddTrigger(pickup, Vector3::One());
    SceneObject* model = s.CreateObject("Model", pickup);
    auto* c = pickup->AddComponent<T>();
    c->Model = &model->GetTransform();
    c->HoverEffect = true;
    c->HoverDistance = a.Options.HoverDistance;
    c->HoverDuration = a.Options.HoverDuration;
    c->Rotation = true;
    c->RotationSpeed = a.Options.SpinSpeed;
    return c;
}

}  // namespace

RaceCrashAssets MakeRaceCrashAssets(Engine::Application& app, const RaceCrashOptions& options) {
    using namespace Vostrel::Scripts::ReferenceValue;
    Engine::AssetRegistry& assets = app.Assets();
    RaceCrashAssets r;
    r.Options = options;
    r.Race = MakeRaceAssets(app, options.Race);
    r.EarnedInRace = assets.Create<IntRef>("CurrentBalanceInTheRace");
    r.MoneySpawnPoint = assets.Create<TransformRef>("MoneySpawnPoint");
    r.MoneyCollected = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("MoneyCollected");
    r.NosCollected = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("NosCollected");
    r.GateHit = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("GateHit");
    r.WallHit = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("WallHit");
    r.ObstacleHit = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("ObstacleHit");
    r.FinishReached = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("FinishReached");

    r.CrashParticle = assets.Create<Engine::Template>("CrashParticle", [](Engine::Scene& s) {
        return s.CreateObject("CrashParticle");
    });
    IntRef* earned = r.EarnedInRace;
    const int worth = options.MoneyWorth;
    r.Money = assets.Create<Engine::Template>("Money", [earned, worth](Engine::Scene& s) {
        SceneObject* money = s.CreateObject("Money");
        money->SetLayer(RaceCrashOptions::MONEY_LAYER);
        auto* body = money->AddComponent<Engine::RigidBody>();
        body->SetMass(1.0f);
        money->AddComponent<Engine::SphereCollider>(0.25f)->SetTrigger(true);
        auto* resource = money->AddComponent<ResourceGiver::MoneyResource>();
        resource->ResourceBody = body;
        resource->CurrentBalanceInTheRace = earned;
        resource->ResourceWorthMultiplier = worth;
        return money;
    });
    Engine::MeshData bent = Engine::Primitives::Box({1.0f, 1.0f, 1.0f});
    Engine::BlendShape bend{"Bent", std::vector<Vector3>(bent.Positions.size(), Vector3(0.0f, 0.0f, 1.0f))};
    bent.BlendShapes.push_back(bend);
    r.GateMesh = assets.Create<Engine::Mesh>("GateMesh", bent);
    return r;
}

Engine::SceneBuilder RaceCrashSceneBuilder(const RaceCrashAssets& assets) {
    Engine::SceneBuilder race = RaceSceneBuilder(assets.Race);
    return [assets, race](Engine::Scene& s) {
        race(s);
        const RaceCrashOptions& o = assets.Options;
        SceneObject* car = s.FindObject("Car");
        car->AddComponent<Vostrel::Scripts::ColliderSystem::PlayerCollider>();

        SceneObject* cameraObject = s.CreateObject("MainCamera", o.CameraFollowsCar ? car : nullptr);
        if (o.CameraFollowsCar) {
            cameraObject->GetTransform().SetLocalPosition({0.0f, 3.0f, -8.0f});
        } else {
            cameraObject->GetTransform().SetPosition({0.0f, 3.0f, o.Race.CarStartZ - 20.0f});
        }
        cameraObject->AddComponent<Engine::Camera>()->TaggedMain = true;

        // The spawn point of thrown money is the car, as the game's value setter makes it.
        auto* spawnSetter = s.CreateObject("MoneySpawnPointSetter")
                                ->AddComponent<Vostrel::Scripts::ReferenceValue::ValueSetter>();
        spawnSetter->Reference = assets.MoneySpawnPoint;
        spawnSetter->TransformValue = &car->GetTransform();

        for (std::size_t i = 0; i < o.Gates.size(); ++i) BuildGate(s, assets, o.Gates[i], static_cast<int>(i));

        for (std::size_t i = 0; i < o.Race.WallZ.size(); ++i) {
            const CrashWallSetup setup = i < o.Walls.size() ? o.Walls[i] : CrashWallSetup{};
            SceneObject* wallObject = s.FindObject("Wall " + std::to_string(i));
            const RaceOptions& race = o.Race;
            const Vector3 piece = race.PieceSize;
            SceneObject* trigger = wallObject;
            AddTrigger(trigger, {piece.x * static_cast<float>(race.WallColumns),
                                 piece.y * static_cast<float>(race.WallRows) * 2.0f, piece.z});
            auto* wall = wallObject->AddComponent<CrashableObjects::Wall>();
            Configure(*wall, assets, setup.Difficulty, setup.SlowMotion);
            wall->FractureObjectRef = wallObject->GetComponent<Vostrel::Scripts::Utilities::FractureObject>();
            wall->FracturePower = setup.FracturePower;
            if (setup.WithDestroyer) wallObject->AddComponent<CrashableObjects::CrashableDestroyer>();
        }

        for (std::size_t i = 0; i < o.MoneyPickupZ.size(); ++i) {
            auto* money = BuildPickup<Collectibles::MoneyCollectible>(s, assets, "MoneyPickup " + std::to_string(i),
                                                                      o.MoneyPickupZ[i]);
            money->Profit = o.PickupProfit;
            money->CollectedEvent = assets.MoneyCollected;
        }
        for (std::size_t i = 0; i < o.NosPickupZ.size(); ++i) {
            auto* nos = BuildPickup<Collectibles::NosCollectible>(s, assets, "NosPickup " + std::to_string(i),
                                                                  o.NosPickupZ[i]);
            nos->CollectedEvent = assets.NosCollected;
        }
        if (!o.NosPickupZ.empty()) {
            auto* listener =
                s.CreateObject("NitroOnPickup")->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
            listener->Event = assets.NosCollected;
            listener->Response.Add(car->GetComponent<CarSystem::CarController>(),
                                   &CarSystem::CarController::OnNosCollected);
        }
    };
}

RaceCrash FindRaceCrash(Engine::Application& app) {
    RaceCrash r;
    r.Base = FindRace(app);
    r.Contacts = app.FindFirst<Vostrel::Scripts::ColliderSystem::PlayerCollider>();
    r.Gates = app.FindAll<CrashableObjects::Gate>();
    r.Walls = app.FindAll<CrashableObjects::Wall>();
    r.Bends = app.FindAll<CrashableObjects::GateHitBlendShapeFX>();
    r.Givers = app.FindAll<ResourceGiver::ResourceGiverController>();
    r.MoneyPickups = app.FindAll<Collectibles::MoneyCollectible>();
    r.NosPickups = app.FindAll<Collectibles::NosCollectible>();
    r.Camera = Engine::Camera::Main();
    return r;
}

}  // namespace Scenes
