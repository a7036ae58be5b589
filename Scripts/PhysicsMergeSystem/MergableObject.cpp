/*
 * Drives a car part from pick-up through hover and release into a slot, back to the table, or into
 * a merge with an identical part. A release tries the drop areas first, then a merge, then the way
 * back to the table; these steps share the collider kept in _dropInfo and probe for one when it is
 * empty. Merge marks both parts as pending and leaves the exchange to CompleteMerge after
 * MergeDelay, which first checks that both are still the same lend from the pool.
 */
#include "Scripts/PhysicsMergeSystem/MergableObject.h"

#include <climits>
#include <memory>
#include <string>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/CustomRefValues/MergeTableRef.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"
#include "Scripts/DragAndDropSystem/DraggableLinker.h"
#include "Scripts/PhysicsMergeSystem/MergeTable.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace PhysicsMergeSystem {
namespace {

using DragAndDropSystem::DraggableLinker;
using DragAndDropSystem::DropArea;
using VostrelHaptics::Scripts::HapticPreset;
using VostrelHaptics::Scripts::Haptics;

// Both pointers stay empty until Ensure creates a list on first access, so InvokeShared treats an
// empty one as having no subscribers.
struct PartLists {
    // Behind pointers: callback lists cannot be copied, and the state is
    // replaced wholesale at every application start.
    std::shared_ptr<Engine::CallbackList<>> Placed;
    std::shared_ptr<Engine::CallbackList<>> Merged;
};

PartLists& Lists() { return Engine::AppStatic<PartLists>(); }

Engine::CallbackList<>& Ensure(std::shared_ptr<Engine::CallbackList<>>& list) {
    if (!list) list = std::make_shared<Engine::CallbackList<>>();
    return *list;
}

// Taking the pointer by value keeps the list alive during Invoke, even when a subscriber causes
// the state to be replaced.
void InvokeShared(std::shared_ptr<Engine::CallbackList<>> list) {
    if (list) list->Invoke();
}

// The first enabled collider of the object's hierarchy, its own object first.
Engine::Collider* FirstActiveCollider(const Engine::SceneObject& object) {
    for (Engine::Collider* c : object.GetComponentsInChildren<Engine::Collider>(false)) {
        if (c->Enabled()) return c;
    }
    return nullptr;
}

}  // namespace

Engine::CallbackList<>& MergableObject::ObjectPlaced() { return Ensure(Lists().Placed); }

Engine::CallbackList<>& MergableObject::ObjectMerged() { return Ensure(Lists().Merged); }

// A part without data reads as level 0 here and as Body in GetCategory. Merging tests the data
// itself, so such a part finds no partner.
int MergableObject::GetLevel() const {
    const MergableObjectData* data = Data.Get();
    return data ? data->Level : 0;
}

MergableObjectCategory MergableObject::GetCategory() const {
    const MergableObjectData* data = Data.Get();
    return data ? data->Category : MergableObjectCategory::Body;
}

bool MergableObject::TutorialActive() const {
    const auto* tutorial = IsMergeTutorialActive.Get();
    return tutorial && tutorial->Value();
}

// ---------------------------------------------------------------- lifecycle

void MergableObject::OnCreate() {
    DraggableCore::OnCreate();
    // Collected once at creation: a mesh added to the hierarchy later is not reached by
    // SetMeshesActivity.
    _partMeshes.clear();
    for (Engine::MeshRenderer* mesh : Object().GetComponentsInChildren<Engine::MeshRenderer>(true)) _partMeshes.emplace_back(mesh);
}

void MergableObject::OnEnable() {
    // Tweens of an earlier lend must not pull the part from where it is lent now.
    Engine::Tweens::KillTarget(GetTransform(), false);
    _isMerging = false;
    _isMergePending = false;
    _currentDropArea.Reset();
    // A part taken back from a slot went away hidden; a lent part is seen.
    SetMeshesActivity(true);
    if (Engine::TextBlock* label = LevelLabel.Get()) label->SetText(std::to_string(GetLevel()));
    if (Engine::RigidBody* body = Body.Get()) body->SetKinematic(false);
}

void MergableObject::OnDisable() {
    DraggableCore::OnDisable();
    _isMerging = false;
    _isMergePending = false;
    // The drop area is not told. DropArea::HasObject already stops counting an inactive object as
    // held.
    _currentDropArea.Reset();
    if (Engine::RigidBody* body = Body.Get()) body->SetKinematic(false);
}

// ---------------------------------------------------------------- identity

bool MergableObject::IsIdenticalTo(const MergableObject* other) const {
    const MergableObjectData* data = Data.Get();
    return other && data && data->IsIdentical(other->Data.Get());
}

bool MergableObject::HasNextLevel() const {
    const MergableObjectData* data = Data.Get();
    const MergableObjectLibrary* library = Library.Get();
    // The INT_MAX test has to come before Level + 1, which would overflow.
    if (!data || !library || data->Level == INT_MAX) return false;
    return library->GetObjectData(data->Level + 1, data->Category) != nullptr;
}

// The one test for a merge partner, used by the probe and again by CheckMerge before it commits.
// Identical parts are not enough: two parts of level 5 are no partners when the library has no
// level 6 for their category.
bool MergableObject::IsMergePartner(const MergableObject* other) const {
    if (!other || other == this || other->PendingDestroy() || !other->Object().ActiveInHierarchy()) return false;
    if (other->_isMergePending || other->_isMerging) return false;
    return IsIdenticalTo(other) && HasNextLevel();
}

// ---------------------------------------------------------------- pick-up, hover, release

void MergableObject::StartDragging() {
    // During the tutorial only a wheel outside a drop area can be picked up. The return comes
    // before any state is touched.
    if (TutorialActive() && (GetCategory() != MergableObjectCategory::Wheel || _currentDropArea.Get())) return;
    if (_isMergePending) return;

    // CheckDropArea and CheckMerge probe only when this is empty, so a collider left from an
    // earlier drag would be taken as the new target.
    _dropInfo.Reset();
    // A drop move or a way back to the table must not pull the part out of the
    // finger, and the drop's punch must not end the slot's way back to scale 1.
    _moveTween.Kill(false);
    _punchTween.Kill(false);
    SetMeshesActivity(true);
    WriteHolding(true);
    DraggableCore::StartDragging();
    // A part picked from a drop area leaves it now, not at the release, and joins the table list
    // for the length of the drag.
    if (_currentDropArea.Get()) {
        TakeObjectToDropArea();
        Haptics::Trigger(HapticPreset::Soft);
    }
}

// Goes through all slots, not just the one under the pointer. An identical part in a slot is tried
// as a merge partner; a different part of the same category is sent to the table and this one is
// released into its slot. For example, a dragged wheel replaces a mounted wheel that is not
// identical to it, while a mounted part of another category is left alone.
void MergableObject::OnFoundCarPart() {
    if (!_isDragging || _isMerging || _isMergePending) return;
    const auto* slotList = StatHolders.Get();
    if (!slotList || !slotList->Value()) return;
    // Copied because the steps below notify observers, and a change to the shared vector would
    // invalidate the loop's iterators.
    const CustomRefValue::StatHolderListRef::List slots = *slotList->Value();
    for (const Engine::Handle<StatHolder>& h : slots) {
        StatHolder* slot = h.Get();
        if (!slot || !slot->HasObject()) continue;
        MergableObject* held = slot->CurrentObject();
        if (!held || held == this) continue;
        if (IsIdenticalTo(held)) {
            // Presetting the collider points CheckMerge at this held part instead of at whatever a
            // probe finds. If the part has no enabled collider, CheckMerge probes after all.
            _dropInfo = FirstActiveCollider(held->Object());
            bool canMerge = false;
            CheckMerge(canMerge);
            if (canMerge) {
                // The release steps at once; the drag itself goes on.
                OnStopDragging();
            } else {
                // No partner here: the release probes afresh.
                _dropInfo.Reset();
            }
            continue;
        }
        if (held->GetCategory() == GetCategory()) {
            // A part with a pending merge must stay, because CompleteMerge reads its drop area to
            // place the merged part.
            if (held->_isMergePending) continue;
            // The slot has to be emptied before StopDragging, whose CheckDropArea refuses an
            // occupied area. The slot's own collider then names the target without a probe.
            held->MoveToTable();
            _dropInfo = slot->Object().GetComponent<Engine::Collider>();
            StopDragging();
            break;
        }
    }
}

void MergableObject::WriteHolding(bool holding) {
    if (auto* flag = IsHoldingMergable.Get()) Engine::GuardWrite(this, [flag, holding] { flag->SetValue(holding); });
}

void MergableObject::OnStopDragging() {
    WriteHolding(false);
    CheckDropArea();
    bool canMerge = false;
    // After a drop through a linker this can find the part itself in the slot; IsMergePartner
    // refuses it. When no merge starts, CheckInTable returns early for a part that now has a drop
    // area.
    CheckMerge(canMerge);
    if (!_isMerging) CheckInTable(false);
}

// ---------------------------------------------------------------- drop areas

void MergableObject::TakeObjectToDropArea() {
    if (DropArea* area = _currentDropArea.Get()) area->RemoveObject();
    _currentDropArea.Reset();
    if (auto* list = MergeAreaObjectList.Get()) Engine::GuardWrite(this, [list, this] { list->AddToList(this); });
}

// Binds the part to the area at once; the move and the punch are only the visible follow-up. The
// occupancy and CanDropObject tests are made by CheckDropArea, so a direct caller such as
// CompleteMerge has to know that the area is free for the part.
void MergableObject::DropToArea(DropArea* dropArea) {
    if (!dropArea) return;
    dropArea->DropObject(this);
    _currentDropArea = dropArea;
    if (Engine::RigidBody* body = Body.Get()) body->SetKinematic(true);
    Engine::GuardWrite(this, [] { InvokeShared(Lists().Placed); });
    // The renderers go off before the move starts. The tween still carries the object to the area,
    // so the particle spawned on arrival appears there.
    SetMeshesActivity(false);

    Engine::Transform& t = GetTransform();
    const Engine::Vector3 target = dropArea->GetTransform().Position() + Engine::Vector3(0.0f, DROP_LIFT, 0.0f);
    const Engine::Handle<MergableObject> self(this);
    _moveTween.Kill(false);
    // The callback holds a handle, not the raw pointer, because the part may be destroyed before
    // the move ends.
    _moveTween = Engine::Tweens::Move(t, target, DROP_MOVE_SECONDS).SetEase(Engine::Ease::InBack).OnComplete([self] {
        if (MergableObject* live = self.Get()) {
            live->SpawnParticle(live->DropToSlotParticle);
            Haptics::Trigger(HapticPreset::MediumImpact);
        }
    });
    _punchTween.Kill(false);
    _punchTween =
        Engine::Tweens::PunchScale(t, Engine::Vector3(DROP_PUNCH, DROP_PUNCH, DROP_PUNCH), DROP_PUNCH_SECONDS, 1, 1.0f)
            .SetDelay(DROP_PUNCH_DELAY);
    if (auto* list = MergeAreaObjectList.Get()) Engine::GuardWrite(this, [list, this] { list->RemoveFromList(this); });
}

void MergableObject::MoveToTable() {
    // Must come before CheckInTable, which returns at once while a drop area is set.
    TakeObjectToDropArea();
    CheckInTable(true);
    SetMeshesActivity(true);
    if (Engine::RigidBody* body = Body.Get()) body->SetKinematic(false);
}

void MergableObject::SetMeshesActivity(bool activity) {
    for (const Engine::Handle<Engine::MeshRenderer>& h : _partMeshes) {
        Engine::MeshRenderer* mesh = h.Get();
        if (!mesh) continue;
        Engine::SceneObject& owner = mesh->Object();
        // A text on a child object is switched with its whole object. The part's own object is
        // exempt: deactivating it would disable the part itself and run OnDisable in the middle of
        // a drop.
        if (&owner != &Object() && owner.GetComponent<Engine::TextBlock>()) {
            owner.SetActive(activity);
        } else {
            mesh->SetEnabled(activity);
        }
    }
}

void MergableObject::CheckDropArea() {
    // A part whose merge is pending goes nowhere: it is about to go back to the pool.
    if (_isMergePending) return;
    if (!_dropInfo.Get()) _dropInfo = GetDropInfo(DropAreaLayerMask);
    Engine::Collider* info = _dropInfo.Get();
    if (!info) return;
    Engine::RigidBody* body = info->AttachedRigidBody();
    if (!body) return;

    DropArea* candidate = body->Object().GetComponent<DropArea>();
    // A linker is itself a drop area, so the lookup above can return it. Replacing it with its
    // slot makes _currentDropArea the real holder; a linker without a slot gives nullptr and the
    // drop is dismissed.
    if (auto* linker = body->Object().GetComponent<DraggableLinker>()) candidate = linker->GetTargetStatHolder();
    if (!candidate || candidate->HasObject()) return;
    // Only a StatHolder is asked whether it accepts this part; another kind of area takes it as
    // long as it is empty.
    if (auto* slot = dynamic_cast<StatHolder*>(candidate)) {
        if (slot->CanDropObject(this)) DropToArea(slot);
    } else {
        DropToArea(candidate);
    }
}

// Sends a part that lies outside the table to the closest point on it. A part in a drop area or
// already within the table is left where it is, so calling this again is harmless.
void MergableObject::CheckInTable(bool setRandomPos) {
    if (_currentDropArea.Get()) return;
    const auto* tableRef = TableRef.Get();
    const MergeTable* table = tableRef ? tableRef->Value() : nullptr;
    if (!table) {
        Engine::Log::Error(NO_TABLE_ERROR, this);
        return;
    }
    Engine::Transform& t = GetTransform();
    Engine::Vector3 from = t.Position();
    if (table->IsInTable(from)) return;
    from.y = TABLE_RETURN_HEIGHT;
    if (setRandomPos) from.x += Engine::Random::Range(-TABLE_RETURN_RANDOM_X, TABLE_RETURN_RANDOM_X);
    const Engine::Vector3 target = table->GetClosestPoint(from);
    _moveTween.Kill(false);
    // Speed based, so the constant is a distance per time and a longer way back takes longer.
    _moveTween =
        Engine::Tweens::Move(t, target, TABLE_RETURN_SPEED).SetSpeedBased().SetEase(Engine::Ease::OutQuad);
}

// ---------------------------------------------------------------- merging

void MergableObject::CheckMerge(bool& canMerge) {
    canMerge = false;
    if (_isMerging || _isMergePending) return;
    // A collider already found by CheckDropArea, or preset by the hover handler, is reused here;
    // MergeLayerMask matters only when there is none.
    if (!_dropInfo.Get()) _dropInfo = GetDropInfo(MergeLayerMask);
    Engine::Collider* info = _dropInfo.Get();
    if (!info) return;
    Engine::RigidBody* body = info->AttachedRigidBody();
    if (!body) return;

    MergableObject* partner = body->Object().GetComponent<MergableObject>();
    if (!partner) {
        // A collider on the car model carries no part itself, so the partner is the one in the
        // slot behind its linker.
        if (auto* linker = body->Object().GetComponent<DraggableLinker>()) {
            if (StatHolder* slot = linker->GetTargetStatHolder(); slot && slot->HasObject()) {
                partner = slot->CurrentObject();
            }
        }
    }
    if (!IsMergePartner(partner)) return;

    canMerge = true;
    Merge(partner);
    // DropToArea hid a part that sits in a slot; both are shown for the delay until the merge
    // completes.
    partner->SetMeshesActivity(true);
    SetMeshesActivity(true);
}

// Tells whether the part is still in the life in which its merge began. A pooled object can be
// taken back and lent again while its handle stays live, so the generation is compared too: 4
// recorded and 5 read now means another lend, and the old merge must not touch it.
bool MergableObject::IsSameLend(std::uint32_t generation) const {
    if (PendingDestroy() || !Object().ActiveInHierarchy() || !_isMergePending) return false;
    const std::uint32_t now = Engine::ObjectPool::LendGeneration(Object());
    if (now != generation) return false;
    return generation == 0 || Engine::ObjectPool::IsLentOut(Object());
}

// The preconditions are tested before any flag is set, so an early return leaves both parts free.
// _isMerging goes only to the part that starts the merge; _isMergePending goes to both and is what
// bars a new drag, a drop or a second merge during the delay.
void MergableObject::Merge(MergableObject* mergeObj) {
    if (!mergeObj) return;
    const MergableObjectData* data = Data.Get();
    const MergableObjectLibrary* library = Library.Get();
    if (!data || !library || data->Level == INT_MAX) return;
    MergableObjectData* next = library->GetObjectData(data->Level + 1, data->Category);
    if (!next) return;

    _isMerging = true;
    _isMergePending = true;
    mergeObj->_isMergePending = true;

    const Engine::Handle<MergableObject> self(this);
    const Engine::Handle<MergableObject> partner(mergeObj);
    // Recorded now and captured by value, so the delayed call can compare them with the
    // generations it finds then.
    const std::uint32_t selfGeneration = Engine::ObjectPool::LendGeneration(Object());
    const std::uint32_t partnerGeneration = Engine::ObjectPool::LendGeneration(mergeObj->Object());
    const Engine::Handle<MergableObjectData> nextData(next);
    // Not bound to either part: when one goes away early the other is released from the merge.
    Engine::Tweens::DelayedCall(
        MergeDelay,
        [self, partner, selfGeneration, partnerGeneration, nextData] {
            if (MergableObject* live = self.Get()) {
                live->CompleteMerge(partner, selfGeneration, partnerGeneration, nextData);
            } else if (MergableObject* other = partner.Get(); other && other->IsSameLend(partnerGeneration)) {
                other->GiveUpMerge();
            }
        },
        true);
}

void MergableObject::GiveUpMerge() {
    _isMerging = false;
    _isMergePending = false;
    // The release skipped CheckInTable while the merge was running, so it is made up for here. A
    // part still in the finger or in a drop area stays where it is.
    if (!_isDragging && !_currentDropArea.Get()) CheckInTable(false);
}

// Replaces the two parts with one of the next level. Whatever can call the merge off is settled
// before lists, feedback or pool are touched, so a failure leaves both parts in play through
// GiveUpMerge.
void MergableObject::CompleteMerge(const Engine::Handle<MergableObject>& partnerHandle, std::uint32_t selfGeneration,
                                   std::uint32_t partnerGeneration, const Engine::Handle<MergableObjectData>& next) {
    MergableObject* partner = partnerHandle.Get();
    const bool selfSame = IsSameLend(selfGeneration);
    const bool partnerSame = partner && partner->IsSameLend(partnerGeneration);
    const Engine::Template* tpl = next.Get() ? next->Template.Get() : nullptr;
    if (!selfSame || !partnerSame || !tpl) {
        // Only a part still in the same lend is released; resetting the other would disturb the
        // flags of an object already in new use.
        if (selfSame) GiveUpMerge();
        if (partnerSame) partner->GiveUpMerge();
        return;
    }

    // Read before the take-backs, because the partner's OnDisable clears its drop area.
    DropArea* area = partner->_currentDropArea.Get();
    MergableObject* merged =
        Engine::ObjectPool::Lend<MergableObject>(*tpl, GetTransform().Position(), Engine::Quaternion::Identity());
    if (!merged) {
        GiveUpMerge();
        partner->GiveUpMerge();
        return;
    }
    merged->SetDragActivity(!TutorialActive());

    // Each step of the table list is made whatever an observer of the list
    // throws: both parts leave it and the merged part joins it.
    if (auto* list = MergeAreaObjectList.Get()) {
        Engine::GuardWrite(this, [list, this] { list->RemoveFromList(this); });
        Engine::GuardWrite(this, [list, partner] { list->RemoveFromList(partner); });
        Engine::GuardWrite(this, [list, merged] { list->AddToList(merged); });
    }
    // Feedback must never stop the merge half-way: each step is its own dispatch point.
    Engine::Application::Guard(this, [this] { SpawnParticle(MergeParticle); });
    Engine::Application::Guard(this, [this] {
        if (auto* audio = MergeAudio.Get()) audio->Play();
    });
    Engine::Application::Guard(this, [] { InvokeShared(Lists().Merged); });
    // Raised before the take-backs, so listeners receive this part's object while it is still
    // active.
    Engine::Application::Guard(this, [this] {
        if (auto* mergedEvent = OnObjectMergedGameEvent.Get()) {
            mergedEvent->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
        }
    });
    Haptics::Trigger(HapticPreset::Success);

    // The slot goes straight from the partner to the merged part.
    StatHolder::ReplacementScope replacing(dynamic_cast<StatHolder*>(area));
    // The replacement scope lives until the method returns, so it spans both take-backs and the
    // drop below. Its slot is nullptr when the partner had no area or one that is no StatHolder.
    Engine::ObjectPool::TakeBack(&Object());
    Engine::ObjectPool::TakeBack(&partner->Object());
    // With a partner in a slot the merged part takes over that slot, and DropToArea removes it
    // again from the table list it joined above. Otherwise it stays at this part's position.
    if (area) merged->DropToArea(area);
}

// ---------------------------------------------------------------- the probe

Engine::Collider* MergableObject::GetDropInfo(int mask) {
    Engine::Collider* results[PROBE_BUFFER_SIZE] = {};
    const Engine::Vector3 position = GetTransform().Position();
    const int overlaps = Engine::Physics::OverlapSphereNonAlloc(position, PROBE_RADIUS, results, PROBE_BUFFER_SIZE, mask);
    // First whatever touches the part where it is; only if nothing there qualifies, a sphere is
    // cast straight down to find what lies below.
    if (Engine::Collider* found = FindMergableObjects(results, overlaps)) return found;

    Engine::RaycastHit hits[PROBE_BUFFER_SIZE];
    const int count = Engine::Physics::SphereCastNonAlloc(position, PROBE_CAST_RADIUS, Engine::Vector3::Down(), hits,
                                                          PROBE_BUFFER_SIZE, PROBE_CAST_DISTANCE, mask);
    // The buffer still holds the overlap results and the next scan covers its full length, so the
    // rest is cleared: with 2 hits, entries from index 2 on become nullptr.
    for (int i = 0; i < PROBE_BUFFER_SIZE; ++i) results[i] = i < count ? hits[i].Collider : nullptr;
    return FindMergableObjects(results, PROBE_BUFFER_SIZE);
}

// Returns the first acceptable collider in buffer order, which need not be the nearest. Another
// part counts only as a merge partner; anything else must lead to a slot through a linker.
Engine::Collider* MergableObject::FindMergableObjects(Engine::Collider* const* results, int count) {
    for (int i = 0; i < count; ++i) {
        Engine::Collider* c = results[i];
        if (!c) continue;
        // A collider that belongs to no rigid body is no candidate.
        Engine::RigidBody* body = c->AttachedRigidBody();
        if (!body) continue;
        auto* part = dynamic_cast<MergableObject*>(body->Object().GetComponent<DragAndDropSystem::DraggableCore>());
        if (part && part != this) {
            if (IsMergePartner(part)) return c;
            continue;
        }
        if (FindMergableLinker(c)) return c;
    }
    return nullptr;
}

bool MergableObject::FindMergableLinker(const Engine::Collider* hit) const {
    if (!hit) return false;
    Engine::RigidBody* body = hit->AttachedRigidBody();
    if (!body) return false;
    const auto* linker = body->Object().GetComponent<DraggableLinker>();
    if (!linker) return false;
    const StatHolder* slot = linker->GetTargetStatHolder();
    if (!slot) return false;
    // An empty slot is accepted as a place to drop, an occupied one only for a merge. That lets
    // one probe serve both CheckDropArea and CheckMerge.
    if (!slot->HasObject()) return true;
    return IsMergePartner(slot->CurrentObject());
}

void MergableObject::SpawnParticle(const Engine::Handle<Engine::Template>& particle) {
    if (const Engine::Template* tpl = particle.Get()) {
        Engine::ObjectPool::Lend(*tpl, GetTransform().Position(), Engine::Quaternion::Identity());
    }
}

}  // namespace PhysicsMergeSystem
