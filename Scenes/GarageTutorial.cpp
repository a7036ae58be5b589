/*
 * Creates the assets the merge tutorial shares with its garage, composes the tutorial's objects
 * into a scene being built, and finds them again in a running application. The pieces meet through
 * those assets: the level number and the wheel label travel in reference values, while spawns,
 * purchases, merges and drops arrive as events. MakeGarageTutorialAssets has to run before the
 * scene is built, because BuildGarageTutorial copies pointers out of the garage's assets. The
 * spawner, buyer and slots must exist by then too, as they are wired in directly.
 */
#include "Scenes/GarageTutorial.h"

#include "Engine/Core/Transform.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/Primitives.h"
#include "Engine/UI/TextBlock.h"
#include "Scenes/GaragePartLook.h"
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

// The key by which FindGarageTutorial finds the hand that BuildGarageTutorial creates, so both
// must go on using this constant.
constexpr const char* HAND_NAME = "TutorialHand";

// The glove's pieces (centre, size), the fingertip at the origin and the hand
// reaching back down the screen (-z) from it.
struct HandPiece {
    // Size is the full extent, not half of it: the finger is centred at z -0.13 and 0.26 long, so
    // it runs from -0.26 to 0 and its tip lands on the origin.
    Engine::Vector3 Centre, Size;
};
// Neighbouring boxes overlap or touch so that the hand has no gaps. The palm runs from z -0.48 to
// -0.24, over the finger's end at -0.26, and the cuff starts where the palm stops, at -0.48.
constexpr HandPiece HAND_PIECES[] = {
    {{0.0f, 0.0f, -0.13f}, {0.09f, 0.07f, 0.26f}},     // the pointing finger
    {{0.03f, 0.0f, -0.36f}, {0.27f, 0.1f, 0.24f}},     // the palm with the curled fingers
    {{-0.14f, 0.0f, -0.3f}, {0.08f, 0.07f, 0.15f}},    // the thumb
    {{0.03f, 0.0f, -0.53f}, {0.22f, 0.1f, 0.1f}},      // the cuff
};
// Added on each side of a piece, so a box becomes 0.05 wider and longer in total.
constexpr float OUTLINE = 0.025f;

// Builds one mesh from all the pieces. grow widens each box in x and z but leaves its height
// alone, and drop lowers the result. With 0.025 and 0.06 the outline's highest top is the palm's
// at 0.05 - 0.06 = -0.01, still under the glove's lowest top at 0.035, so from above the dark mesh
// shows just as a rim.
Engine::MeshData HandMesh(float grow, float drop) {
    Engine::MeshData mesh;
    for (const HandPiece& p : HAND_PIECES) {
        const Engine::Vector3 size{p.Size.x + grow * 2.0f, p.Size.y, p.Size.z + grow * 2.0f};
        mesh = JoinedMesh(std::move(mesh), MovedMesh(Engine::Primitives::Box(size), p.Centre - Engine::Vector3(0.0f, drop, 0.0f)));
    }
    return mesh;
}

// Adds a new listener on every call, so one object can carry several, each bound to its own event.
// It is returned for the caller to fill in the response.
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
    t.HandGlove = registry.Create<Engine::Mesh>("TutorialHandGlove", HandMesh(0.0f, 0.0f));
    // Under the glove and a little wider: a dark rim around it seen from above.
    t.HandOutline = registry.Create<Engine::Mesh>("TutorialHandOutline", HandMesh(OUTLINE, 0.06f));
    t.GlovePaint = registry.Create<Engine::Material>("TutorialHandGlove");
    t.GlovePaint->SetMainColor(HAND_GLOVE_COLOR);
    t.OutlinePaint = registry.Create<Engine::Material>("TutorialHandOutline");
    t.OutlinePaint->SetMainColor({0.08f, 0.08f, 0.1f, 1.0f});
    return t;
}

void BuildGarageTutorial(Engine::Scene& s, const GarageAssets& assets, PhysicsMergeSystem::MergableObjectSpawner* spawner,
                         Vostrel::Scripts::UI::Buyer* buyer,
                         const std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>>& slots) {
    const GarageTutorialAssets& t = assets.Tutorial;
    if (t.WithLevelManager) {
        // The level manager and the tutorial are handed the same CurrentLevel asset, which is how
        // the number gets from one to the other without a direct link.
        s.CreateObject("LevelManager")->AddComponent<Vostrel::Scripts::Manager::LevelManager>()->CurrentLevel =
            t.CurrentLevel;
    }
    if (t.WithWheelSlotAnchor) {
        // Empty handles, other categories and slots without a label are skipped. The loop doesn't
        // stop at a match, so with several wheel slots the last one's label is kept.
        for (const auto& h : slots) {
            PhysicsMergeSystem::StatHolder* slot = h.Get();
            if (slot && slot->Category == PhysicsMergeSystem::MergableObjectCategory::Wheel && slot->StatNameLabel.Get()) {
                t.WheelLevelTextTransform->SetValue(&slot->StatNameLabel->GetTransform());
            }
        }
    }

    Engine::SceneObject* hand = s.CreateObject(HAND_NAME);
    hand->SetActive(false);
    Engine::SceneObject* glove = s.CreateObject("Glove", hand);
    // The lift sits on the glove, not on the hand, so the hand object itself can be placed exactly
    // on a target. The outline and the hint are the glove's children and rise with it.
    glove->GetTransform().SetLocalPosition({0.0f, HAND_LIFT, 0.0f});
    glove->AddComponent<Engine::MeshRenderer>(t.HandGlove, t.GlovePaint);
    s.CreateObject("Outline", glove)->AddComponent<Engine::MeshRenderer>(t.HandOutline, t.OutlinePaint);
    Engine::SceneObject* hint = s.CreateObject("Hint", glove);
    // Clear of the cuff, whose lower end is at z -0.58, and centred on it at x 0.03.
    hint->GetTransform().SetLocalPosition({0.03f, 0.0f, -0.75f});
    auto* hintText = hint->AddComponent<Engine::TextBlock>(HAND_HINT);
    hintText->SetFontSize(44.0f);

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
    // A purchase ends in the same OnSpawnPart as the free part, but through an event of its own,
    // since raising SpawnItem would spawn another object. This is the one listener here with a
    // condition, the same flag the tutorial holds.
    GameEventListener* bought = Listen(o, t.PartBought);
    bought->HasCondition = true;
    bought->Reference = assets.IsMergeTutorialActive;
    bought->Response.Add(tutorial, &MergeSceneTutorial::OnSpawnPart);
    Listen(o, assets.ObjectMerged)->Response.Add(tutorial, &MergeSceneTutorial::OnMerged);
    Listen(o, assets.DroppedOnSlot)->Response.Add(tutorial, &MergeSceneTutorial::OnPlacedToStatHolder);
    Listen(o, t.TutorialDone)->Response.Add(tutorial, &MergeSceneTutorial::CompleteTutorial);

    // buyer must not be null. It raises the asset instead of calling the tutorial, so it holds no
    // pointer to a component that can remove itself before the buyer is gone.
    buyer->OnBuySuccess.Add<GameEvent>(t.PartBought, [](GameEvent& e) { e.Raise(); }, "Raise MergablePartBought");
}

// Both results can be empty, so callers must check them. The hand is looked up by name in each
// loaded scene, and if several have one, the last scene's is returned.
GarageTutorial FindGarageTutorial(Engine::Application& app) {
    GarageTutorial g;
    g.Tutorial = app.FindFirst<MergeSceneTutorial>();
    for (Engine::Scene* scene : app.LoadedScenes()) {
        if (Engine::SceneObject* hand = scene->FindObject(HAND_NAME)) g.Hand = hand;
    }
    return g;
}

}  // namespace Scenes
