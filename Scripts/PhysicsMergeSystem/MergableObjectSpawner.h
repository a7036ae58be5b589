#pragma once
#include <vector>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Scripts/PhysicsMergeSystem/BuyMergableObjectCostData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawnData.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace CustomRefValue {
class MergableObjectListRef;
}

namespace PhysicsMergeSystem {

class MergableObject;
class StatHolder;

// Spawns bought parts: the level of the current spawn tier, a random
// category, a random point of the spawn area. When a tier's spawns are used
// up the next tier begins and every part below its level, on the table and
// in StatHolders, is replaced by a part of that level.
//
// Once every tier is done, parts keep spawning at the last tier's level and
// the upgrade does nothing. Every spawned part gets its drag permission from
// IsMergeTutorialActive (no dragging while the tutorial runs).
//
// A bought part that cannot be spawned (no tiers, no part data or template
// for the tier's level and the drawn category) undoes its purchase through
// BuyCostData: the price goes back to the balance and the purchase count back
// one, with PURCHASE_UNDONE_ERROR logged. Nothing else changes.
class MergableObjectSpawner : public Engine::Component {
public:
    static constexpr float TUTORIAL_FIRST_X = 0.0f;
    static constexpr float TUTORIAL_NEXT_X = -0.45f;
    static constexpr const char* NO_TIERS_ERROR = "MergableObjectSpawner has no spawn tiers";
    static constexpr const char* NO_LIBRARY_ERROR = "MergableObjectSpawner has no part library";
    static constexpr const char* NO_PART_DATA_WARNING = "No part data for a part to spawn, skipped: ";
    static constexpr const char* PURCHASE_UNDONE_ERROR = "The bought part could not be spawned; the purchase is undone";

    // After every spawn by any of the three spawn operations.
    static Engine::CallbackList<>& ObjectSpawned();

    Engine::Handle<MergableObjectLibrary> Library;
    // The tiers, in the order they are played.
    std::vector<MergableObjectSpawnData> SpawnData;
    // Half-widths of the spawn area around the world origin: x along world x, y along world z.
    Engine::Vector2 SpawnAreaSize;
    // World height at which parts are spawned.
    float SpawnHeight = 0.0f;
    Engine::Handle<CustomRefValue::MergableObjectListRef> MergeAreaObjList;
    // The car slots whose parts the tier upgrade raises.
    std::vector<Engine::Handle<StatHolder>> StatHolders;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsMergeTutorialActive;
    // The price step of the purchases this spawner delivers (scene data); a
    // purchase whose part cannot be spawned is undone through it.
    Engine::Handle<BuyMergableObjectCostData> BuyCostData;

    // One bought part (called from scene data).
    void SpawnObject();
    // A part of the record at a random point of the spawn area, appended to the table list.
    MergableObject* SpawnObject(const MergableObjectSaveData& saveData);
    // A part of the record at the transform's position and rotation, appended
    // to the table list only when addToList.
    MergableObject* SpawnObject(const MergableObjectSaveData& saveData, const Engine::Transform& targetTransform,
                                bool addToList);
    // Replaces every part below the current tier's level, on the table (parts
    // held or merge-pending excepted) and in the slots.
    void UpgradeSmallestObjects();
    // (x, SpawnHeight, z) with x and z drawn within SpawnAreaSize, both ends included.
    Engine::Vector3 GetRandomPosition() const;

    // What a scene view outlines: centred on the spawner at SpawnHeight,
    // 2 x SpawnAreaSize.x wide, 0.15 high, 2 x SpawnAreaSize.y deep.
    Engine::Bounds SpawnAreaOutline() const;

    int CurrentDataIndex() const { return _currentDataIndex; }
    int SpawnedItemCount() const { return _spawnedItemCount; }

protected:
    void OnCreate() override;

private:
    MergableObject* Spawn(const MergableObjectSaveData& saveData, Engine::Vector3 position, Engine::Quaternion rotation,
                          bool addToList);
    bool TutorialActive() const;
    void ClampIndex();
    // A bought part did not come: undo the purchase of this frame, if any.
    void UndoPurchase();

    int _currentDataIndex = 0;
    int _spawnedItemCount = 0;
};

}  // namespace PhysicsMergeSystem
