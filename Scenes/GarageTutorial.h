#pragma once
// The garage's merge tutorial (GarageOptions::WithTutorial):
// the tutorial component with its pointing hand (a world-space object,
// inactive until the tutorial shows it), a level manager publishing the level
// number, and the scene data that routes the garage's events to the
// tutorial:
//   SpawnItem          -> the spawner spawns the free part, the tutorial counts it
//   a purchase         -> PartBought -> the tutorial counts the part (while the tutorial runs)
//   a merge            -> OnMerged
//   a drop into a slot -> OnPlacedToStatHolder
//   TutorialDone       -> CompleteTutorial (what the race button raises)
// The wheel slot's label is the hand's second target after the merge.
//
// The hand is a white glove with a dark outline pointing up the screen (+z),
// its fingertip over the hand object's position and lifted above the parts,
// with "DRAG!" written under its cuff.
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/Mesh.h"
#include "Scripts/Tutorial/MergeSceneTutorial.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace PhysicsMergeSystem {
class MergableObjectSpawner;
class StatHolder;
}  // namespace PhysicsMergeSystem
namespace Vostrel::Scripts::UI {
class Buyer;
}

namespace Scenes {

struct GarageAssets;

struct GarageTutorialAssets {
    // The garage carries a level manager whose CurrentLevel is the tutorial's.
    bool WithLevelManager = true;
    // The wheel slot's label is written into WheelLevelTextTransform.
    bool WithWheelSlotAnchor = true;

    Vostrel::Scripts::ReferenceValue::IntRef* CurrentLevel = nullptr;
    Vostrel::Scripts::ReferenceValue::TransformRef* WheelLevelTextTransform = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* SpawnItem = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* PartBought = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* TutorialDone = nullptr;
    // The hand's look.
    Engine::Mesh* HandGlove = nullptr;
    Engine::Mesh* HandOutline = nullptr;
    Engine::Material* GlovePaint = nullptr;
    Engine::Material* OutlinePaint = nullptr;
};

// The glove's colour, and how high above the hand object's position its fingertip floats.
inline constexpr Engine::Color HAND_GLOVE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float HAND_LIFT = 0.55f;
// The hand's text.
inline constexpr const char* HAND_HINT = "DRAG!";

GarageTutorialAssets MakeGarageTutorialAssets(Engine::Application& app);

// Composes the tutorial into the garage being built.
void BuildGarageTutorial(Engine::Scene& s, const GarageAssets& assets, PhysicsMergeSystem::MergableObjectSpawner* spawner,
                         Vostrel::Scripts::UI::Buyer* buyer,
                         const std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>>& slots);

// The tutorial of the running garage (nullptr once it removed itself) and its hand.
struct GarageTutorial {
    Tutorial::MergeSceneTutorial* Tutorial = nullptr;
    Engine::Handle<Engine::SceneObject> Hand;
};
GarageTutorial FindGarageTutorial(Engine::Application& app);

}  // namespace Scenes
