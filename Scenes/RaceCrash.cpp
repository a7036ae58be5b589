/*
 * Lays crashable gates, crashable walls, pick-ups and a main camera over a race, and collects the
 * resulting components once the scene is loaded. The assets are made first and handed to the scene
 * builder, which wires the same events and values into the pieces it places. The race's own
 * builder has to run before anything else, because the car and the walls are then fetched by name
 * and extended in place.
 */
#include "Scenes/RaceCrash.h"

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Render/Primitives.h"
#include "Scenes/RacePieces.h"
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

namespace Scenes {

using Engine::SceneObject;
using Engine::Vector3;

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
    // The race assets and EarnedInRace must exist by now, as the template takes its look from the
    // first and is handed the second.
    r.Money = MakeMoneyTemplate(app, "Money", r.EarnedInRace, options.MoneyWorth, r.Race.Look);
    Engine::MeshData bent = Engine::Primitives::Box({1.0f, 1.0f, 1.0f});
    // The list is sized from the box's own positions, so the shape keeps one entry per vertex even
    // if the box gains vertices. All entries are the same, (0, 0, 1).
    Engine::BlendShape bend{"Bent", std::vector<Vector3>(bent.Positions.size(), Vector3(0.0f, 0.0f, 1.0f))};
    bent.BlendShapes.push_back(bend);
    r.GateMesh = assets.Create<Engine::Mesh>("GateMesh", bent);
    return r;
}

Engine::SceneBuilder RaceCrashSceneBuilder(const RaceCrashAssets& assets) {
    Engine::SceneBuilder race = RaceSceneBuilder(assets.Race);
    // Captures copies, so the builder can outlive the caller's struct. The asset pointers inside
    // are still shared, so they must be alive whenever the builder runs.
    return [assets, race](Engine::Scene& s) {
        race(s);
        const RaceCrashOptions& o = assets.Options;
        SceneObject* car = s.FindObject("Car");
        car->AddComponent<Vostrel::Scripts::ColliderSystem::PlayerCollider>();

        // The parent decides how the camera is placed: under the car it gets a local offset and is
        // carried along, without a parent it gets a fixed world position. With CarStartZ = 5 the
        // fixed camera stands at z = 5 - 20 = -15.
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
        // Passes the transform's address, not a position, so a reader of the spawn point sees
        // where the car is at that moment.
        spawnSetter->TransformValue = &car->GetTransform();

        // Gates span the whole road: a half width of 4 gives gates 8 wide.
        const float width = o.Race.RoadHalfWidth * 2.0f;
        for (std::size_t i = 0; i < o.Gates.size(); ++i) {
            BuildGate(s, nullptr, {0.0f, 0.0f, o.Gates[i].Z}, width, o.Gates[i], assets, "Gate " + std::to_string(i));
        }

        // The race's walls are there already; they become crashable.
        const WallCut cut = WallCut::Of(o.Race);
        for (std::size_t i = 0; i < o.Race.WallZ.size(); ++i) {
            // The setup list may be shorter than the wall list. With three walls and one setup,
            // wall 0 takes that setup and walls 1 and 2 the defaults; setups beyond the last wall
            // are ignored.
            const CrashWallSetup setup = i < o.Walls.size() ? o.Walls[i] : CrashWallSetup{};
            // The name must match the one the race builder gave this wall, and that object must
            // carry a FractureObject, since both results are used directly.
            SceneObject* wallObject = s.FindObject("Wall " + std::to_string(i));
            MakeWallCrashable(s, *wallObject->GetComponent<Vostrel::Scripts::Utilities::FractureObject>(), cut, setup,
                              assets);
        }

        for (std::size_t i = 0; i < o.MoneyPickupZ.size(); ++i) {
            BuildMoneyPickup(s, nullptr, {0.0f, 0.0f, o.MoneyPickupZ[i]}, o.PickupProfit, assets,
                             "MoneyPickup " + std::to_string(i));
        }
        for (std::size_t i = 0; i < o.NosPickupZ.size(); ++i) {
            BuildNosPickup(s, nullptr, {0.0f, 0.0f, o.NosPickupZ[i]}, assets, "NosPickup " + std::to_string(i));
        }
        // One listener serves all nitro pick-ups, because they share the NosCollected event;
        // without pick-ups none is made. The car needs its CarController by this point.
        if (!o.NosPickupZ.empty()) {
            auto* listener =
                s.CreateObject("NitroOnPickup")->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
            listener->Event = assets.NosCollected;
            listener->Response.Add(car->GetComponent<CarSystem::CarController>(),
                                   &CarSystem::CarController::OnNosCollected);
        }
    };
}

// Apart from the base race and the camera, pieces are found by component type, so renaming them
// does no harm. Call it after the scene has loaded, and again after a reload, since the pointers
// belong to that scene's objects. Kinds the options left out give empty lists.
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
