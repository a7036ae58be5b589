/*
 * Turns purchases into parts and walks through the spawn tiers. Bought parts, record spawns and
 * upgrade replacements all pass through Spawn, which finds the template, borrows a pooled copy,
 * sets its drag permission and lists it if asked; the public operations then notify the
 * subscribers. OnCreate sets _currentDataIndex from the progress the tiers load, and SpawnObject
 * moves it on. The index runs from 0 up to the tier count, where the count itself means that no
 * tier is left.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawner.h"

#include <climits>
#include <memory>
#include <string>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Pool/ObjectPool.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

namespace PhysicsMergeSystem {
namespace {

// One list serves all spawners, so a subscriber hears spawns from any of them. Spawned stays null
// until ObjectSpawned() is first called.
struct SpawnerLists {
    std::shared_ptr<Engine::CallbackList<>> Spawned;
};

SpawnerLists& Lists() { return Engine::AppStatic<SpawnerLists>(); }

// A failing subscriber is logged; the spawn's own steps go on.
void NotifySpawned(const Engine::EngineObject* spawner) {
    // The local copy keeps the list alive through Invoke, even if a subscriber causes the shared
    // holder to let go of it.
    std::shared_ptr<Engine::CallbackList<>> list = Lists().Spawned;
    if (list && !list->Empty()) Engine::GuardWrite(spawner, [&list] { list->Invoke(); });
}

std::string Describe(const MergableObjectSaveData& record) {
    return "level " + std::to_string(record.Level) + " " + std::string(CategoryName(record.Category));
}

constexpr MergableObjectCategory ALL_CATEGORIES[] = {MergableObjectCategory::Body, MergableObjectCategory::Engine,
                                                     MergableObjectCategory::Wheel};

}  // namespace

Engine::CallbackList<>& MergableObjectSpawner::ObjectSpawned() {
    SpawnerLists& lists = Lists();
    if (!lists.Spawned) lists.Spawned = std::make_shared<Engine::CallbackList<>>();
    return *lists.Spawned;
}

// A missing reference counts as no tutorial, so parts can then be dragged.
bool MergableObjectSpawner::TutorialActive() const {
    const auto* tutorial = IsMergeTutorialActive.Get();
    return tutorial && tutorial->Value();
}

// The upper limit is the count, not the last index: with 3 tiers the index may be 0 to 3. Code
// that indexes SpawnData must handle the 3 itself.
void MergableObjectSpawner::ClampIndex() {
    const int count = static_cast<int>(SpawnData.size());
    if (_currentDataIndex < 0) _currentDataIndex = 0;
    if (_currentDataIndex > count) _currentDataIndex = count;
}

void MergableObjectSpawner::OnCreate() {
    if (SpawnData.empty()) Engine::Log::Error(NO_TIERS_ERROR, this);
    const MergableObjectLibrary* library = Library.Get();
    if (!library) {
        Engine::Log::Error(NO_LIBRARY_ERROR, this);
    } else {
        // Checks each tier against all three categories, because a gap would otherwise show only
        // when a purchase draws that category and fails. The check only logs; the spawner still
        // starts.
        for (const MergableObjectSpawnData& tier : SpawnData) {
            for (MergableObjectCategory category : ALL_CATEGORIES) {
                if (library->GetObjectData(tier.ObjLevel, category)) continue;
                Engine::Log::Error("Spawn tier level " + std::to_string(tier.ObjLevel) + " has no " +
                                       std::string(CategoryName(category)) + " part in the library",
                                   this);
            }
        }
    }

    _currentDataIndex = 0;
    // The first unfinished tier ends the loop and becomes the current one: done, done, open gives
    // index 2, while three done tiers give 3.
    for (MergableObjectSpawnData& tier : SpawnData) {
        tier.LoadData();
        if (!tier.IsDone()) break;
        ++_currentDataIndex;
    }
    ClampIndex();
}

Engine::Vector3 MergableObjectSpawner::GetRandomPosition() const {
    const float x = Engine::Random::Range(-SpawnAreaSize.x, SpawnAreaSize.x);
    const float z = Engine::Random::Range(-SpawnAreaSize.y, SpawnAreaSize.y);
    return {x, SpawnHeight, z};
}

Engine::Bounds MergableObjectSpawner::SpawnAreaOutline() const {
    Engine::Vector3 centre = GetTransform().Position();
    centre.y = SpawnHeight;
    return Engine::Bounds(centre, {SpawnAreaSize.x * 2.0f, 0.15f, SpawnAreaSize.y * 2.0f});
}

// Returns nullptr when the library, the part data, the template or the pooled copy is missing. It
// neither notifies nor undoes a purchase; that is left to the callers, since only some spawns were
// paid for.
MergableObject* MergableObjectSpawner::Spawn(const MergableObjectSaveData& saveData, Engine::Vector3 position,
                                             Engine::Quaternion rotation, bool addToList) {
    const MergableObjectLibrary* library = Library.Get();
    const MergableObjectData* data = library ? library->GetObjectData(saveData.Level, saveData.Category) : nullptr;
    const Engine::Template* tpl = data ? data->Template.Get() : nullptr;
    if (!tpl) {
        Engine::Log::Warning(std::string(NO_PART_DATA_WARNING) + Describe(saveData), this);
        return nullptr;
    }
    MergableObject* part = Engine::ObjectPool::Lend<MergableObject>(*tpl, position, rotation);
    if (!part) return nullptr;
    // Explicit on every spawn: a pooled copy keeps the permission of its last lend.
    part->SetDragActivity(!TutorialActive());
    if (addToList) {
        // The list is written under guard, so a throwing observer does not keep the part from the
        // caller. The drag permission is already set when observers see the part.
        if (auto* list = MergeAreaObjList.Get()) Engine::GuardWrite(this, [list, part] { list->AddToList(part); });
    }
    return part;
}

void MergableObjectSpawner::UndoPurchase() {
    BuyMergableObjectCostData* price = BuyCostData.Get();
    // The error is logged only when the price step reports that it really undid a purchase.
    if (price && price->UndoPurchase()) Engine::Log::Error(PURCHASE_UNDONE_ERROR, this);
}

void MergableObjectSpawner::SpawnObject() {
    if (SpawnData.empty()) {
        Engine::Log::Error(NO_TIERS_ERROR, this);
        UndoPurchase();
        return;
    }
    const int count = static_cast<int>(SpawnData.size());
    // Taken once, before the index can move, so the steps below agree on whether this spawn counts
    // towards a tier.
    const bool everyTierDone = _currentDataIndex >= count;
    // With 3 tiers and index 3, tier 2 is used again. The reference is still read after the
    // subscribers have run, so they must not resize SpawnData.
    MergableObjectSpawnData& tier = SpawnData[static_cast<std::size_t>(everyTierDone ? count - 1 : _currentDataIndex)];
    const bool tutorial = TutorialActive();

    const MergableObjectCategory category =
        tutorial ? MergableObjectCategory::Wheel : MergableObjectSpawnData::GetRandomCategory();
    Engine::Vector3 position;
    if (tutorial) {
        // The first tutorial wheel lands at x 0 and later ones at -0.45, which keeps the second
        // from spawning on the first one's spot.
        position = {_spawnedItemCount == 0 ? TUTORIAL_FIRST_X : TUTORIAL_NEXT_X, SpawnHeight, 0.0f};
    } else {
        position = GetRandomPosition();
    }
    MergableObject* part = Spawn(MergableObjectSaveData(tier.ObjLevel, category), position,
                                 Engine::Quaternion::Identity(), true);
    // Leaving here, before any counting, means that a failed purchase uses up no spawn of the
    // tier.
    if (!part) {
        UndoPurchase();
        return;
    }

    if (!everyTierDone) tier.IncrementSpawnCount();
    NotifySpawned(this);
    // The index must move before the upgrade, which reads its target level from the new current
    // tier. With tiers of levels 1 and 2, the last spawn of the first tier raises the level 1
    // parts to 2, including the one just bought. The everyTierDone test keeps a finished last tier
    // from stepping the index again.
    if (!everyTierDone && tier.IsDone()) {
        ++_currentDataIndex;
        UpgradeSmallestObjects();
    }
    // The part may have been replaced by the upgrade; the replacement got its permission there.
    part->SetDragActivity(!tutorial);
    ClampIndex();
    // Stops at INT_MAX, since signed overflow is undefined. Only bought parts are counted, not
    // record spawns or replacements.
    if (_spawnedItemCount < INT_MAX) ++_spawnedItemCount;
}

// Record spawns leave the tiers, the purchase and the bought-part count alone; on failure they
// return nullptr and notify nobody.
MergableObject* MergableObjectSpawner::SpawnObject(const MergableObjectSaveData& saveData) {
    MergableObject* part = Spawn(saveData, GetRandomPosition(), Engine::Quaternion::Identity(), true);
    if (part) NotifySpawned(this);
    return part;
}

MergableObject* MergableObjectSpawner::SpawnObject(const MergableObjectSaveData& saveData,
                                                   const Engine::Transform& targetTransform, bool addToList) {
    MergableObject* part = Spawn(saveData, targetTransform.Position(), targetTransform.Rotation(), addToList);
    if (part) NotifySpawned(this);
    return part;
}

// Goes through SpawnObject, so subscribers are notified once for each replacement.
void MergableObjectSpawner::UpgradeSmallestObjects() {
    if (_currentDataIndex < 0 || _currentDataIndex >= static_cast<int>(SpawnData.size())) return;
    const int level = SpawnData[static_cast<std::size_t>(_currentDataIndex)].ObjLevel;

    auto* list = MergeAreaObjList.Get();
    if (list && list->Value()) {
        // The loop walks a copy, because each replacement adds to and removes from the shared
        // list. The new parts are therefore not visited.
        const CustomRefValue::MergableObjectListRef::List parts = *list->Value();
        for (const Engine::Handle<MergableObject>& h : parts) {
            MergableObject* old = h.Get();
            if (!old || !old->Object().ActiveInHierarchy() || old->GetLevel() >= level) continue;
            // A part in the player's finger or in a merge stays as it is.
            if (old->IsDragging() || old->IsMergePending()) continue;
            // The replacement comes first: if it fails, the old part stays in play, and its
            // transform is still valid to read here.
            MergableObject* fresh = SpawnObject(MergableObjectSaveData(level, old->GetCategory()), old->GetTransform(), true);
            if (!fresh) continue;
            // The old part leaves the list before the pool takes it, so the list does not keep a
            // copy that may be lent out again.
            Engine::GuardWrite(this, [list, old] { list->RemoveFromList(old); });
            Engine::ObjectPool::TakeBack(&old->Object());
        }
    }

    for (const Engine::Handle<StatHolder>& h : StatHolders) {
        StatHolder* slot = h.Get();
        if (!slot || !slot->HasObject()) continue;
        MergableObject* old = slot->CurrentObject();
        if (!old || old->GetLevel() >= level || old->IsMergePending()) continue;
        // Not added to the table list, because this part goes into a slot.
        MergableObject* fresh = SpawnObject(MergableObjectSaveData(level, old->GetCategory()), old->GetTransform(), false);
        if (!fresh) continue;
        // Lasts to the end of this pass, so a drop into the slot does not send the old part to the
        // table.
        StatHolder::ReplacementScope replacing(slot);
        fresh->DropToArea(slot);
        // The slot lets go of the old part before it returns to the pool, and is empty when the
        // new one drops in.
        slot->RemoveObject();
        Engine::ObjectPool::TakeBack(&old->Object());
        slot->DropObject(fresh);
    }
}

}  // namespace PhysicsMergeSystem
