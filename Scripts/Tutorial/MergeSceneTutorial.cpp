/*
 * Leads the player through a wheel merge and then a drop into a car slot, with a hand that sweeps
 * between two targets. The saved completion flag decides at creation whether it runs; at the end
 * of the first frame it either destroys its own object or picks a step from what the table still
 * holds. Spawns, merge and drop then arrive as outside calls that update the shared state, from
 * which OnFrame drives the hand. The first two entries of the target list are the sweep's ends:
 * two parts before the merge, merged wheel and slot anchor after it.
 */
#include "Scripts/Tutorial/MergeSceneTutorial.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Input/Input.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawnData.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/Manager/LevelManager.h"
#include "Vostrel/Scripts/UI/Buyer.h"

namespace Tutorial {
namespace {

using PhysicsMergeSystem::MergableObject;
using PhysicsMergeSystem::MergableObjectCategory;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::Manager::LevelManager;

// An object already queued for destruction counts as gone even while it is still active.
bool Live(const Engine::SceneObject& object) { return object.ActiveInHierarchy() && !object.PendingDestroy(); }

}  // namespace

void MergeSceneTutorial::OnCreate() {
    const Engine::SaveStore& saves = Engine::Saves();
    // A missing key counts as not complete, so a new player gets the tutorial.
    const bool complete =
        saves.HasKey(IS_MERGE_SCENE_TUTORIAL_COMPLETE) && saves.LoadBool(IS_MERGE_SCENE_TUTORIAL_COMPLETE, false);
    _isTutorialActive = !complete;
}

void MergeSceneTutorial::OnFirstFrame() { StartRoutine(StartAfterFirstFrame()); }

// Puts Start off to the end of the first frame, so what it publishes and raises comes after that
// frame's regular work.
Engine::Routine MergeSceneTutorial::StartAfterFirstFrame() {
    co_await Engine::WaitForEndOfFrame{};
    Start();
}

void MergeSceneTutorial::Start() {
    if (auto* flag = IsTutorialActive.Get()) {
        const bool active = _isTutorialActive;
        Engine::GuardWrite(this, [flag, active] { flag->SetValue(active); });
    }
    // The flag is published before this exit, so its observers read false when the tutorial is
    // already done.
    if (!_isTutorialActive) {
        Engine::Application::Current().Destroy(&Object());
        return;
    }
    if (!HandCursor.Get()) Engine::Log::Error(NO_HAND_ERROR, this);
    // A tutorial started again (the game was left during it) finds what its
    // earlier start gave and the player paid for kept: the free wheel is
    // given once (to a player who never had a part), a merged wheel on the
    // table takes the tutorial on at its drop into the slot, and kept wheels
    // count towards the pair the hand shows; money is topped up only while a
    // purchase is still needed.
    RaiseLevel();
    // Checked before the wheels are counted: with the merge already made, neither money nor a free
    // wheel is needed.
    if (MergableObject* merged = KeptMergedWheel()) {
        ResumeAtTheDrop(*merged);
        return;
    }
    // Two wheels are enough for a merge, so more do not matter. With one kept wheel the player
    // gets money for a part and the counter starts at 1, so the next spawn brings the hand. With
    // two, no money is given and the replayed calls below bring the hand at once, after its usual
    // delay.
    const int kept = std::min(KeptWheels(), 2);
    if (kept < 2) GiveMoneyForOnePart();
    if (kept == 0 && !HadPartsBefore()) {
        // The free wheel is not counted here; it counts when its spawn is reported through
        // OnSpawnPart.
        if (auto* spawn = SpawnItem.Get()) spawn->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
        return;
    }
    for (int i = 0; i < kept; ++i) OnSpawnPart();
}

MergableObject* MergeSceneTutorial::KeptMergedWheel() const {
    const auto* list = MergableObjects.Get();
    if (!list || !list->Value()) return nullptr;
    for (const Engine::Handle<MergableObject>& h : *list->Value()) {
        MergableObject* part = h.Get();
        if (!part || part->GetCategory() != MergableObjectCategory::Wheel) continue;
        if (part->GetLevel() > TUTORIAL_WHEEL_LEVEL) return part;
    }
    return nullptr;
}

int MergeSceneTutorial::KeptWheels() const {
    const auto* list = MergableObjects.Get();
    if (!list || !list->Value()) return 0;
    int wheels = 0;
    for (const Engine::Handle<MergableObject>& h : *list->Value()) {
        const MergableObject* part = h.Get();
        if (part && part->GetCategory() == MergableObjectCategory::Wheel && part->GetLevel() == TUTORIAL_WHEEL_LEVEL) {
            ++wheels;
        }
    }
    return wheels;
}

bool MergeSceneTutorial::HadPartsBefore() {
    // The first tier's spawns are saved by the spawner; a new player has none.
    const Engine::SaveStore& saves = Engine::Saves();
    // The key is the prefix followed by "1". A stored count of 0 is treated like no key at all.
    const std::string key = PhysicsMergeSystem::MergableObjectSpawnData::SAVE_KEY_PREFIX + std::to_string(TUTORIAL_WHEEL_LEVEL);
    return saves.HasKey(key) && saves.LoadInt(key, 0) > 0;
}

// Reuses OnMerged, so the state is the same as after a merge made in this visit. The hand is
// switched on here because OnMerged leaves that to ShowHand, which this path does not go through.
void MergeSceneTutorial::ResumeAtTheDrop(MergableObject& merged) {
    merged.SetDragActivity(true);
    OnMerged();
    if (Engine::SceneObject* hand = HandCursor.Get()) hand->SetActive(true);
    _handActive = true;
}

void MergeSceneTutorial::GiveMoneyForOnePart() {
    // Either the reference asset or the buyer inside it may be missing; both cases leave the
    // balance alone. With a price of 100, a balance of 30 becomes 100 and one of 250 stays 250.
    const CustomRefValue::BuyerRef* buttonRef = BodyPartBuyButton.Get();
    const Vostrel::Scripts::UI::Buyer* button = buttonRef ? buttonRef->Value() : nullptr;
    if (!button) {
        Engine::Log::Error(NO_BUY_BUTTON_ERROR, this);
        return;
    }
    // Money the player already has stays: the tutorial only tops the balance up to one part.
    BalanceManager::SetBalance(std::max(BalanceManager::CurrentBalance(), button->GetCost()));
}

void MergeSceneTutorial::RaiseLevel() {
    Vostrel::Scripts::ReferenceValue::IntRef* level = CurrentLevel.Get();
    if (!level) {
        Engine::Log::Error(NO_LEVEL_ERROR, this);
        return;
    }
    Engine::SaveStore& saves = Engine::Saves();
    const char* key = LevelManager::CURRENT_LEVEL_SAVE_KEY;
    // The result is the highest of the asset's number, the saved number and TUTORIAL_LEVEL. An
    // asset at 1 with 5 saved gives 5; an asset at 1 with nothing saved gives 2.
    int current = level->Value();
    if (saves.HasKey(key)) current = std::max(current, saves.LoadInt(key, 0));
    const int next = std::max(current, TUTORIAL_LEVEL);
    // The level is saved whatever an observer of the number does.
    Engine::GuardWrite(this, [level, next] { level->SetValue(next); });
    // Comes after the asset is written, since the manager saves that number. Without a manager the
    // same key is written directly.
    if (LevelManager* manager = LevelManager::Instance()) {
        manager->Save();
    } else {
        saves.SaveInt(key, next);
    }
}

void MergeSceneTutorial::OnSpawnPart() {
    // The counter stops at INT_MAX, as a signed overflow would be undefined.
    if (_spawnedItemCount < INT_MAX) ++_spawnedItemCount;
    if (_spawnedItemCount < 2) return;
    const Engine::Handle<MergeSceneTutorial> self(this);
    // The callback holds a handle instead of a bare pointer, because the tutorial may be destroyed
    // during the delay.
    Engine::Tweens::DelayedCall(
        HAND_SHOW_DELAY,
        [self] {
            if (MergeSceneTutorial* tutorial = self.Get()) tutorial->ShowHand();
        },
        true)
        .BindTo(this);
}

// Appends to the target list, so entries 0 and 1 set by an earlier OnMerged keep their places.
void MergeSceneTutorial::ShowHand() {
    if (const auto* list = MergableObjects.Get(); list && list->Value()) {
        for (const Engine::Handle<MergableObject>& h : *list->Value()) {
            MergableObject* part = h.Get();
            if (!part) continue;
            _wheelMergableObjects.emplace_back(&part->GetTransform());
            part->SetDragActivity(true);
        }
    }
    FirstPairOfIdenticalWheelsFirst();
    if (Engine::SceneObject* hand = HandCursor.Get()) hand->SetActive(true);
    _handActive = true;
}

void MergeSceneTutorial::FirstPairOfIdenticalWheelsFirst() {
    // After the merge the first two entries are the wheel and the slot anchor, which must not be
    // reordered.
    if (_isMerged || _wheelMergableObjects.size() < 2) return;
    auto partAt = [this](std::size_t i) -> MergableObject* {
        Engine::Transform* t = LiveTarget(i);
        return t ? t->Object().GetComponent<MergableObject>() : nullptr;
    };
    const MergableObject* first = partAt(0);
    if (first && first->IsIdenticalTo(partAt(1))) return;
    // A table kept from an earlier visit may start with wheels of two levels:
    // the hand shows a merge that can be made.
    for (std::size_t i = 0; i < _wheelMergableObjects.size(); ++i) {
        const MergableObject* a = partAt(i);
        if (!a) continue;
        // Takes the earliest match in list order. For levels 1, 2, 1 the pair is i = 0 and j = 2,
        // and the list becomes first, third, second. Without a match the order stays as it was.
        for (std::size_t j = i + 1; j < _wheelMergableObjects.size(); ++j) {
            if (!a->IsIdenticalTo(partAt(j))) continue;
            const Engine::Handle<Engine::Transform> from = _wheelMergableObjects[i];
            const Engine::Handle<Engine::Transform> to = _wheelMergableObjects[j];
            // Both handles are copied before anything is erased, and the later entry goes first:
            // erasing i first would shift j down by one.
            _wheelMergableObjects.erase(_wheelMergableObjects.begin() + static_cast<std::ptrdiff_t>(j));
            _wheelMergableObjects.erase(_wheelMergableObjects.begin() + static_cast<std::ptrdiff_t>(i));
            _wheelMergableObjects.insert(_wheelMergableObjects.begin(), {from, to});
            return;
        }
    }
}

// An index past the end, as before the hand has any targets, gives nullptr just like a target that
// is gone, so callers need only one check.
Engine::Transform* MergeSceneTutorial::Target(std::size_t index) const {
    return index < _wheelMergableObjects.size() ? _wheelMergableObjects[index].Get() : nullptr;
}

Engine::Transform* MergeSceneTutorial::LiveTarget(std::size_t index) const {
    Engine::Transform* target = Target(index);
    return target && Live(target->Object()) ? target : nullptr;
}

void MergeSceneTutorial::StopHandMove() {
    _handTween.Kill(false);
    // Otherwise only a sweep's completion clears this. Left true after a stopped sweep, it would
    // keep OnFrame from starting another.
    _isHandMoving = false;
}

void MergeSceneTutorial::HideHand() {
    StopHandMove();
    if (Engine::SceneObject* hand = HandCursor.Get()) hand->SetActive(false);
}

void MergeSceneTutorial::OnFrame() {
    if (!_handActive) return;
    Engine::SceneObject* hand = HandCursor.Get();
    if (!hand) return;
    const Engine::Transform* from = LiveTarget(0);
    const Engine::Transform* to = LiveTarget(1);
    // _handActive stays true here, so later frames keep checking and the hand returns once both
    // targets are live.
    if (!from || !to) {
        // Nothing to point from or to: no sweep toward a part that is gone.
        HideHand();
        return;
    }
    // Hidden while the player presses, but a running sweep is not stopped by this.
    hand->SetActive(!Engine::Input::PointerHeld());
    if (_isHandMoving) return;
    Engine::Transform& handTransform = hand->GetTransform();
    // Each sweep starts again at the first target. Both positions are read once, so a target that
    // moves is followed only from the next sweep.
    handTransform.SetPosition(from->Position() + HandOffset());
    const Engine::Handle<MergeSceneTutorial> self(this);
    _handTween = Engine::Tweens::Move(handTransform, to->Position() + HandOffset(), HAND_MOVE_SECONDS)
                     .SetEase(Engine::Ease::Linear)
                     .OnComplete([self] {
                         // Clearing the flag is what makes the hand loop: the next OnFrame finds
                         // no sweep running and starts one.
                         if (MergeSceneTutorial* tutorial = self.Get()) tutorial->_isHandMoving = false;
                     });
    _isHandMoving = true;
}

MergableObject* MergeSceneTutorial::MergedWheel() const {
    const auto* list = MergableObjects.Get();
    if (!list || !list->Value()) return nullptr;
    const auto& parts = *list->Value();
    // Searches from the end. If the list holds a free wheel, a wheel in a slot and a merge-pending
    // wheel, in that order, the first is returned.
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        MergableObject* part = it->Get();
        if (!part || !Live(part->Object()) || part->GetCategory() != MergableObjectCategory::Wheel) continue;
        if (part->IsMergePending() || part->CurrentDropArea()) continue;
        return part;
    }
    return nullptr;
}

void MergeSceneTutorial::OnMerged() {
    // Ends the sweep between the old targets, so the next one uses the new pair.
    StopHandMove();
    // The merge can come before ShowHand has filled the list; the resize makes both writes below
    // valid. A null entry simply keeps the hand hidden.
    if (_wheelMergableObjects.size() < 2) _wheelMergableObjects.resize(2);
    MergableObject* merged = MergedWheel();
    _wheelMergableObjects[0] = merged ? &merged->GetTransform() : nullptr;
    const auto* anchor = WheelLevelTextTransform.Get();
    _wheelMergableObjects[1] = anchor ? anchor->Value() : nullptr;
    if (merged) {
        // A merged part comes undraggable during the tutorial; this one is the next to move.
        merged->SetDragActivity(true);
        if (Engine::SceneObject* hand = HandCursor.Get()) hand->GetTransform().SetPosition(merged->GetTransform().Position());
    }
    _isMerged = true;
}

void MergeSceneTutorial::OnPlacedToStatHolder() {
    const auto* flag = IsTutorialActive.Get();
    // A drop before the merge is ignored, so the hand goes on showing the merge.
    if (!flag || !flag->Value() || !_isMerged) return;
    HideHand();
    // Without this, OnFrame would show the hand again on the next frame.
    _handActive = false;
    if (Engine::Transform* placed = Target(0)) {
        if (auto* part = placed->Object().GetComponent<MergableObject>()) {
            part->SetDragActivity(false);
            _heldInSlot = true;
        }
    }
}

void MergeSceneTutorial::CompleteTutorial() {
    // The hand goes away with the tutorial, however it ended, and the parts
    // it kept from the finger (the wheel it held in its slot, wheels spawned
    // before the hand came) are the player's to move again.
    HideHand();
    _handActive = false;
    if (Engine::Transform* placed = Target(0)) {
        if (auto* part = placed->Object().GetComponent<MergableObject>(); part && _heldInSlot) part->SetDragActivity(true);
    }
    _heldInSlot = false;
    if (const auto* list = MergableObjects.Get(); list && list->Value()) {
        for (const Engine::Handle<MergableObject>& h : *list->Value()) {
            if (MergableObject* part = h.Get()) part->SetDragActivity(true);
        }
    }
    // Drag permissions are restored before observers hear of the end. The write is guarded so that
    // a failing observer cannot keep the completion from being saved below.
    if (auto* flag = IsTutorialActive.Get()) Engine::GuardWrite(this, [flag] { flag->SetValue(false); });
    Engine::Saves().SaveBool(IS_MERGE_SCENE_TUTORIAL_COMPLETE, true);
}

}  // namespace Tutorial
