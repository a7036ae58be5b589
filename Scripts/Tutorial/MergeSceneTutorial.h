#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Routine.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/TweenHandle.h"
#include "Scripts/CustomRefValues/BuyerRef.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace PhysicsMergeSystem {
class MergableObject;
}

namespace Tutorial {

// The garage's first-visit tutorial. The player gets the money for one part
// and a free wheel; once a second part has been bought a pointing hand sweeps
// from one wheel to the other to show the merge, then from the merged wheel
// to the car's wheel slot. IsTutorialActive switches the other garage pieces
// into tutorial behaviour. Scene data routes the garage's events to the four
// public operations; the tutorial calls nothing back.
//
// The tutorial keeps what the player already has: the level it saves is
// never below the saved one and the balance it sets never below the current
// one, so a tutorial that was left half-way and starts again loses nothing.
// The hand is shown only while both of its targets are live (present and
// active); otherwise it is hidden until they are. Completing the tutorial
// puts the hand away for good, however the tutorial ended, and gives back
// the drag permission of the wheel it kept in its slot and of every part on
// the table (a wheel spawned before the hand came could not be dragged).
//
// The table is kept while the tutorial runs (the garage's scene data saves
// it), so a tutorial that starts again may find wheels of an earlier visit:
// the hand then sweeps between the first two identical wheels.
class MergeSceneTutorial : public Engine::Component {
public:
    static constexpr const char* IS_MERGE_SCENE_TUTORIAL_COMPLETE = "IsMergeSceneTutorialComplete";
    // The race level the next race starts at, at least.
    static constexpr int TUTORIAL_LEVEL = 2;
    // Real seconds between the second spawn and the hand coming on.
    static constexpr float HAND_SHOW_DELAY = 0.2f;
    // Game seconds of one sweep of the hand.
    static constexpr float HAND_MOVE_SECONDS = 1.0f;
    static constexpr const char* NO_BUY_BUTTON_ERROR = "MergeSceneTutorial has no buy button; the balance is kept";
    static constexpr const char* NO_LEVEL_ERROR = "MergeSceneTutorial has no level asset; the level is kept";
    static constexpr const char* NO_HAND_ERROR = "MergeSceneTutorial has no hand";

    // The hand's offset from a target while it sweeps.
    static Engine::Vector3 HandOffset() { return {0.0f, 0.1f, -0.05f}; }

    // The shared flag: true while the merge tutorial runs.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsTutorialActive;
    // The pointing hand.
    Engine::Handle<Engine::SceneObject> HandCursor;
    // The garage's buy button; its price is the money the player gets.
    Engine::Handle<CustomRefValue::BuyerRef> BodyPartBuyButton;
    // The level number, the one the level manager saves.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> CurrentLevel;
    // Raised once (with this object as sender) to have the free part spawned.
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> SpawnItem;
    // The parts on the table.
    Engine::Handle<CustomRefValue::MergableObjectListRef> MergableObjects;
    // The wheel slot's anchor: where the hand points after the merge.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::TransformRef> WheelLevelTextTransform;

    // A part was spawned on the table.
    void OnSpawnPart();
    // Two parts were merged.
    void OnMerged();
    // A part was dropped into a car slot.
    void OnPlacedToStatHolder();
    // Ends the tutorial for good.
    void CompleteTutorial();

    // The loaded state: the tutorial is not complete yet.
    bool IsPending() const { return _isTutorialActive; }
    bool IsHandActive() const { return _handActive; }
    bool IsMerged() const { return _isMerged; }
    int SpawnedItemCount() const { return _spawnedItemCount; }
    // The hand's target i (0: where a sweep starts, 1: where it ends), or nullptr.
    Engine::Transform* Target(std::size_t index) const;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Engine::Routine StartAfterFirstFrame();
    void Start();
    void GiveMoneyForOnePart();
    // Level-1 wheels on the table when the tutorial starts: an earlier start's.
    int KeptWheels() const;
    // A merged wheel (above level 1) kept on the table, or none.
    PhysicsMergeSystem::MergableObject* KeptMergedWheel() const;
    // True once the spawner has spawned a part for this player (saved).
    static bool HadPartsBefore();
    // The merge was made before the tutorial started again: on to the drop.
    void ResumeAtTheDrop(PhysicsMergeSystem::MergableObject& merged);
    static constexpr int TUTORIAL_WHEEL_LEVEL = 1;
    void RaiseLevel();
    void ShowHand();
    // Before the merge: the hand's first two targets become the first two
    // identical wheels of its targets, when the first two are not.
    void FirstPairOfIdenticalWheelsFirst();
    void HideHand();
    void StopHandMove();
    // The target as a live transform: present, active, not about to be destroyed.
    Engine::Transform* LiveTarget(std::size_t index) const;
    // The merged wheel: the last wheel of the table list that is neither
    // merge-pending nor in a slot.
    PhysicsMergeSystem::MergableObject* MergedWheel() const;

    std::vector<Engine::Handle<Engine::Transform>> _wheelMergableObjects;
    bool _handActive = false;
    Engine::TweenHandle _handTween;
    bool _isHandMoving = false;
    int _spawnedItemCount = 0;
    bool _isTutorialActive = false;
    bool _isMerged = false;
    // The wheel at target 0 was made undraggable in its slot.
    bool _heldInSlot = false;
};

}  // namespace Tutorial
