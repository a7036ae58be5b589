#include "Scenes/RaceLevels.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider.h"

namespace Scenes {

RaceLevels MakeRaceLevels(Engine::Application& app, const RaceCrashAssets& assets) {
    RaceLevels levels;
    const RaceOptions o = assets.Options.Race;
    // For now a bare road of the race's length.
    levels.Regular.push_back(app.Assets().Create<Engine::Template>("Level", [o](Engine::Scene& s) {
        Engine::SceneObject* root = s.CreateObject("Level");
        Engine::SceneObject* road = s.CreateObject("Road", root);
        road->SetLayer(RaceOptions::ROAD_LAYER);
        road->GetTransform().SetLocalPosition({0.0f, -0.5f, (o.RoadLength - 10.0f) * 0.5f});
        road->AddComponent<Engine::BoxCollider>(Engine::Vector3(o.RoadHalfWidth * 2.0f, 1.0f, o.RoadLength + 10.0f));
        return root;
    }));
    return levels;
}

}  // namespace Scenes
