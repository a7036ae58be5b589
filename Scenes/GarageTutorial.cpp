/*
 * Creates the merge tutorial's value assets and events, composes its objects into a garage scene
 * being built, and finds them again in a running application. The assets must be made first,
 * because the build step wires components and listeners to those same pointers. While the garage
 * runs, its parts never call the tutorial directly: they raise events, and listeners on the
 * tutorial's own object turn these into calls on it.
 */
#include "Scenes/GarageTutorial.h"

#include "Engine/UI/TextBlock.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawner.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Scenes/GarageScene.h"
#include "Vostrel/Scripts/Manager/LevelManager.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/UI/Buyer.h"

namespace Scenes {
namespace {

using Tutorial::MergeSceneTutorial;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;

// The lookup finds the hand by this name alone, so the build and the lookup share one constant.
constexpr const char* HAND_NAME = "TutorialHand";

// Adds a new listener component on each call, so one object can carry several, and returns it for
// the caller to fill in the response.
GameEventListener* Listen(Engine::SceneObject* on, GameEvent* event) {
    auto* listener = on->AddComponent<GameEventListener>();
    listener->Event = event;
    return listener;
}

}  // namespace

GarageTutorialAssets MakeGarageTutorialAssets(Engine::Application& app) {
    Engine::AssetRegistry& registry = app.Assets();
    GarageTutorialAssets t;
    t.CurrentLevel = registry.Create<Vostrel::Scripts::ReferenceValue::IntRef>("CurrentLevel");
    t.WheelLevelTextTransform = registry.Create<Vostrel::Scripts::ReferenceValue::TransformRef>("WheelLevelTextTransform");
    t.SpawnItem = registry.Create<GameEvent>("SpawnMergeTutorialItem");
    t.PartBought = registry.Create<GameEvent>("MergablePartBought");
    t.TutorialDone = registry.Create<GameEvent>("MergeTutorialDone");
    return t;
}

void BuildGarageTutorial(Engine::Scene& s, const GarageAssets& assets, PhysicsMergeSystem::MergableObjectSpawner* spawner,
                         Vostrel::Scripts::UI::Buyer* buyer,
                         const std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>>& slots) {
    const GarageTutorialAssets& t = assets.Tutorial;
    if (t.WithLevelManager) {
        s.CreateObject("LevelManager")->AddComponent<Vostrel::Scripts::Manager::LevelManager>()->CurrentLevel =
            t.CurrentLevel;
    }
    // Needs slots whose labels already exist: an empty handle or a slot without a label is passed
    // over, and the reference then stays unwritten.
    if (t.WithWheelSlotAnchor) {
        for (const auto& h : slots) {
            PhysicsMergeSystem::StatHolder* slot = h.Get();
            if (slot && slot->Category == PhysicsMergeSystem::MergableObjectCategory::Wheel && slot->StatNameLabel.Get()) {
                t.WheelLevelTextTransform->SetValue(&slot->StatNameLabel->GetTransform());
            }
        }
    }

    Engine::SceneObject* hand = s.CreateObject(HAND_NAME);
    hand->SetActive(false);

    Engine::SceneObject* o = s.CreateObject("MergeTutorial");
    auto* tutorial = o->AddComponent<MergeSceneTutorial>();
    tutorial->IsTutorialActive = assets.IsMergeTutorialActive;
    tutorial->HandCursor = hand;
    tutorial->BodyPartBuyButton = assets.BuyerRef;
    tutorial->CurrentLevel = t.CurrentLevel;
    tutorial->SpawnItem = t.SpawnItem;
    tutorial->MergableObjects = assets.TableList;
    tutorial->WheelLevelTextTransform = t.WheelLevelTextTransform;

    // The listeners live on the tutorial's object and go with it.
    Listen(o, t.SpawnItem)
        ->Response
        .Add<PhysicsMergeSystem::MergableObjectSpawner>(
            spawner, [](PhysicsMergeSystem::MergableObjectSpawner& sp) { sp.SpawnObject(); }, "SpawnObject")
        .Add(tutorial, &MergeSceneTutorial::OnSpawnPart);
    // Unlike the other listeners here, this one is tied to the tutorial's active flag, since the
    // buyer's hook below raises PartBought whether or not the tutorial runs.
    GameEventListener* bought = Listen(o, t.PartBought);
    bought->HasCondition = true;
    bought->Reference = assets.IsMergeTutorialActive;
    bought->Response.Add(tutorial, &MergeSceneTutorial::OnSpawnPart);
    Listen(o, assets.ObjectMerged)->Response.Add(tutorial, &MergeSceneTutorial::OnMerged);
    Listen(o, assets.DroppedOnSlot)->Response.Add(tutorial, &MergeSceneTutorial::OnPlacedToStatHolder);
    Listen(o, t.TutorialDone)->Response.Add(tutorial, &MergeSceneTutorial::CompleteTutorial);

    // The hook targets the event asset, not the tutorial, so the buyer holds no pointer to a
    // component that may remove itself.
    buyer->OnBuySuccess.Add<GameEvent>(t.PartBought, [](GameEvent& e) { e.Raise(); }, "Raise MergablePartBought");
}

// Searches each loaded scene for the hand; if several have one, the last found is kept, and if
// none has, the handle stays empty.
GarageTutorial FindGarageTutorial(Engine::Application& app) {
    GarageTutorial g;
    g.Tutorial = app.FindFirst<MergeSceneTutorial>();
    for (Engine::Scene* scene : app.LoadedScenes()) {
        if (Engine::SceneObject* hand = scene->FindObject(HAND_NAME)) g.Hand = hand;
    }
    return g;
}

}  // namespace Scenes
