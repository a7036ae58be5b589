/*
 * Builds a plain race level out of boxes, with sizes and positions taken from a RaceTestLevel. The
 * returned maker registers one template, whose builder creates the objects under a "Level" root,
 * and adds one sky per fog colour. Solid boxes on the road layer make up the floor, the side walls
 * and the end, while pick-ups, gates and the finish are triggers. These report through the events
 * and values of the crash race assets, so the level has to be made from the same assets as the
 * race that listens.
 */
#include "Support/RaceTestLevels.h"

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Scripts/Collectibles/MoneyCollectible.h"
#include "Scripts/Collectibles/NosCollectible.h"
#include "Scripts/CrashableObjects/Gate.h"
#include "Scripts/Road/RoadWall.h"
#include "Vostrel/Scripts/ColliderSystem/CollideWithPlayerController.h"

namespace TestSupport {
namespace {

using Engine::SceneObject;
using Engine::Vector3;
using Scenes::RaceOptions;
using Vostrel::Scripts::ScriptableEvent::GameEvent;

Engine::BoxCollider* Trigger(SceneObject* o, Vector3 size) {
    auto* box = o->AddComponent<Engine::BoxCollider>(size);
    box->SetTrigger(true);
    return box;
}

// Makes a trigger box centred on the road, from 0.25 to 1.25 high and one unit deep, with the
// collectible on the same object. Model gets an empty child of its own, separate from the object
// that carries the trigger. The caller still has to set the event.
template <class T>
T* Pickup(Engine::Scene& s, SceneObject* root, const std::string& name, float z, float width) {
    SceneObject* pickup = s.CreateObject(name, root);
    pickup->GetTransform().SetLocalPosition({0.0f, 0.75f, z});
    Trigger(pickup, Vector3(width, 1.0f, 1.0f));
    auto* c = pickup->AddComponent<T>();
    c->Model = &s.CreateObject("Model", pickup)->GetTransform();
    return c;
}

}  // namespace

Scenes::RaceLevelsMaker RaceTestLevels(RaceTestLevel level) {
    return [level](Engine::Application& app, const Scenes::RaceCrashAssets& a) {
        Scenes::RaceLevels levels;
        const float halfWidth = a.Options.Race.RoadHalfWidth;
        // Captured by value, so the builder has its own copies and can run after the maker has
        // returned.
        levels.Regular.push_back(app.Assets().Create<Engine::Template>("TestLevel", [level, a, halfWidth](Engine::Scene& s) {
            SceneObject* root = s.CreateObject("Level");
            SceneObject* road = s.CreateObject("Road", root);
            road->SetLayer(RaceOptions::ROAD_LAYER);
            // The road starts 10 units behind the origin and ends at RoadLength: for 200 the
            // centre is at 95 and the box is 210 long, covering -10 to 200. Its top face lies at y
            // 0.
            road->GetTransform().SetLocalPosition({0.0f, -0.5f, (level.RoadLength - 10.0f) * 0.5f});
            road->AddComponent<Engine::BoxCollider>(Vector3(halfWidth * 2.0f, 1.0f, level.RoadLength + 10.0f));
            for (const float side : {-1.0f, 1.0f}) {
                SceneObject* wall = s.CreateObject(side < 0 ? "LaneWallLeft" : "LaneWallRight", root);
                wall->SetLayer(RaceOptions::ROAD_LAYER);
                // Half the wall's 0.5 thickness is added to the offset, so the inner face sits
                // exactly at the road's edge.
                wall->GetTransform().SetLocalPosition({side * (halfWidth + 0.25f), 0.75f, (level.RoadLength - 10.0f) * 0.5f});
                wall->AddComponent<Engine::BoxCollider>(Vector3(0.5f, 1.5f, level.RoadLength + 10.0f));
                wall->AddComponent<Road::RoadWall>();
            }
            for (std::size_t i = 0; i < level.MoneyZ.size(); ++i) {
                auto* money = Pickup<Collectibles::MoneyCollectible>(s, root, "Money " + std::to_string(i), level.MoneyZ[i],
                                                                      halfWidth * 2.0f);
                money->Profit = level.MoneyProfit;
                money->CollectedEvent = a.MoneyCollected;
            }
            for (std::size_t i = 0; i < level.NosZ.size(); ++i) {
                Pickup<Collectibles::NosCollectible>(s, root, "Nos " + std::to_string(i), level.NosZ[i], halfWidth * 2.0f)->CollectedEvent =
                    a.NosCollected;
            }
            for (std::size_t i = 0; i < level.GateZ.size(); ++i) {
                SceneObject* gateObject = s.CreateObject("Gate " + std::to_string(i), root);
                gateObject->GetTransform().SetLocalPosition({0.0f, 1.5f, level.GateZ[i]});
                Trigger(gateObject, Vector3(halfWidth * 2.0f, 3.0f, 0.5f));
                auto* gate = gateObject->AddComponent<CrashableObjects::Gate>();
                gate->CurrentCarSpeed = a.Race.CurrentCarSpeed;
                gate->CarStat = a.Race.Stats;
                // The gate only raises the shared event; what follows from a hit is up to that
                // event's listeners.
                gate->OnCarHit.Add<GameEvent>(a.GateHit, [](GameEvent& e) { e.Raise(); }, "Raise GateHit");
            }
            if (level.WithFinish) {
                SceneObject* finish = s.CreateObject("Finish", root);
                finish->GetTransform().SetLocalPosition({0.0f, 1.5f, level.FinishZ});
                Trigger(finish, Vector3(halfWidth * 2.0f, 3.0f, 0.5f));
                auto* line = finish->AddComponent<Vostrel::Scripts::ColliderSystem::CollideWithPlayerController>();
                // The win is registered ahead of the raise, so with handlers run in the order they
                // were added, listeners of FinishReached find IsLevelWin already true.
                line->OnCollideEvent.Add<Vostrel::Scripts::ReferenceValue::BoolRef>(
                    a.Race.IsLevelWin, [](Vostrel::Scripts::ReferenceValue::BoolRef& win) { win.SetValue(true); },
                    "Win");
                line->OnCollideEvent.Add<GameEvent>(a.FinishReached, [](GameEvent& e) { e.Raise(); },
                                                   "Raise FinishReached");
            }
            SceneObject* end = s.CreateObject("RoadEnd", root);
            end->SetLayer(RaceOptions::ROAD_LAYER);
            // The box is 2 deep, so shifting its centre by 1 puts the near face at EndZ: 110 gives
            // a box from 110 to 112.
            end->GetTransform().SetLocalPosition({0.0f, 2.0f, level.EndZ + 1.0f});
            end->AddComponent<Engine::BoxCollider>(Vector3(halfWidth * 2.0f, 4.0f, 2.0f));
            return root;
        }));
        // Without fog colours the list of skies stays empty.
        for (const Engine::Color& fog : level.SkyFogs) {
            Vostrel::Scripts::Utilities::SkyboxDetail sky;
            sky.SkyboxMaterial = app.Assets().Create<Engine::Material>("TestSky");
            sky.FogColor = fog;
            levels.Skies.push_back(sky);
        }
        return levels;
    };
}

}  // namespace TestSupport
