#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/TextBlock.h"
#include "Scripts/DragAndDropSystem/DraggableCore.h"
#include "Scripts/DragAndDropSystem/DropArea.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"
#include "Vostrel/Scripts/Audio/AudioPlayer.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace CustomRefValue {
class MergableObjectListRef;
class MergeTableRef;
class StatHolderListRef;
}  // namespace CustomRefValue

namespace PhysicsMergeSystem {

class StatHolder;

// One car part: lent out by the object pool as a copy of a part template,
// lying under physics on the merge table or held kinematic in a car slot
// (there its meshes and level label are hidden, its colliders stay). Picking
// it up, hovering it over the car and letting it go decide between a drop
// into the slot of its category, a merge with an identical part into a part
// of the next level, a swap with the slot's part of another level, or the way
// back onto the table.
//
// The merge window: from the start of a merge until its completion
// MergeDelay seconds of real time later, both parts are merge-pending. A
// pending part refuses pick-up (by pointer and by a car linker), is no probe
// candidate, no merge partner and no drop target, and does not drop into a
// slot itself. The completion gives up when either part was taken back by
// the pool or lent again in the meantime.
//
// The part's writes to value assets and lists (the holding flag, the table
// list, the placement list) go on past a failing subscriber: the failure is
// logged with the subscriber's owner and the pick-up, drop, release or merge
// completes, so the table list, the slots and their saves stay in step.
class MergableObject : public DragAndDropSystem::DraggableCore {
public:
    static constexpr float PROBE_RADIUS = 0.1f;
    static constexpr float PROBE_CAST_RADIUS = 0.05f;
    static constexpr float PROBE_CAST_DISTANCE = 5.0f;
    static constexpr int PROBE_BUFFER_SIZE = 5;
    static constexpr float DROP_LIFT = 0.09f;
    static constexpr float DROP_MOVE_SECONDS = 0.35f;
    static constexpr float DROP_PUNCH = 0.25f;
    static constexpr float DROP_PUNCH_SECONDS = 0.25f;
    static constexpr float DROP_PUNCH_DELAY = 0.15f;
    static constexpr float TABLE_RETURN_HEIGHT = 0.4f;
    static constexpr float TABLE_RETURN_SPEED = 8.0f;
    static constexpr float TABLE_RETURN_RANDOM_X = 1.0f;
    static constexpr const char* NO_TABLE_ERROR = "MergableObject has no merge table";

    // Whenever any part is put into a drop area.
    static Engine::CallbackList<>& ObjectPlaced();
    // At every completed merge.
    static Engine::CallbackList<>& ObjectMerged();

    Engine::Handle<MergableObjectData> Data;
    // Layers probed for a merge partner when no drop target is known yet.
    int MergeLayerMask = 0;
    // Gives the next level's data at a merge.
    Engine::Handle<MergableObjectLibrary> Library;
    // The parts on the table.
    Engine::Handle<CustomRefValue::MergableObjectListRef> MergeAreaObjectList;
    Engine::Handle<CustomRefValue::MergeTableRef> TableRef;
    // Effect templates, lent at a completed merge and when the move into a drop area ends.
    Engine::Handle<Engine::Template> MergeParticle;
    Engine::Handle<Engine::Template> DropToSlotParticle;
    Engine::Handle<Vostrel::Scripts::Audio::AudioPlayer> MergeAudio;
    Engine::Handle<Engine::TextBlock> LevelLabel;
    // Real seconds between the start and the completion of a merge (set in the template).
    float MergeDelay = 0.0f;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsMergeTutorialActive;
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> OnObjectMergedGameEvent;
    // True while the player holds a part.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsHoldingMergable;
    // The car slots.
    Engine::Handle<CustomRefValue::StatHolderListRef> StatHolders;

    int GetLevel() const;
    MergableObjectCategory GetCategory() const;

    // The pick-up.
    void StartDragging() override;
    // The hover handler (each follow step whose pointer ray hits the car, while dragged).
    void OnFoundCarPart() override;
    // The release.
    void OnStopDragging() override;

    // Puts the part into a drop area (a car slot).
    void DropToArea(DragAndDropSystem::DropArea* dropArea);
    // Takes the part out of its slot and sends it to the table.
    void MoveToTable();
    // Takes the part out of its drop area into the table list.
    void TakeObjectToDropArea();
    // Shows or hides the part's meshes and level label.
    void SetMeshesActivity(bool activity);

    // The steps of the release.
    void CheckDropArea();
    void CheckMerge(bool& canMerge);
    void CheckInTable(bool setRandomPos);
    void Merge(MergableObject* mergeObj);
    // The drop probe: the first qualifying collider of a small overlap, else of
    // a thin cast straight down; nullptr when none qualifies.
    Engine::Collider* GetDropInfo(int mask);
    // The first of `count` colliders that qualifies, or nullptr.
    Engine::Collider* FindMergableObjects(Engine::Collider* const* results, int count);
    // True when the hit's rigid body carries a car linker whose slot is empty
    // or holds a merge partner of this part.
    bool FindMergableLinker(const Engine::Collider* hit) const;
    void SpawnParticle(const Engine::Handle<Engine::Template>& particle);

    // Same data: same asset, or equal level and category.
    bool IsIdenticalTo(const MergableObject* other) const;
    // An identical, live, other part that is not merge-pending, while the
    // library has a next level for the pair.
    bool IsMergePartner(const MergableObject* other) const;
    bool HasNextLevel() const;

    bool IsMerging() const { return _isMerging; }
    bool IsMergePending() const { return _isMergePending; }
    DragAndDropSystem::DropArea* CurrentDropArea() const { return _currentDropArea.Get(); }
    Engine::Collider* DropInfo() const { return _dropInfo.Get(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStartDragging() override {}

private:
    void CompleteMerge(const Engine::Handle<MergableObject>& partner, std::uint32_t selfGeneration,
                       std::uint32_t partnerGeneration, const Engine::Handle<MergableObjectData>& next);
    // True when the part is still the lend the merge started with.
    bool IsSameLend(std::uint32_t generation) const;
    void GiveUpMerge();
    bool TutorialActive() const;
    // Writes IsHoldingMergable; a failing observer is logged and the pick-up or release goes on.
    void WriteHolding(bool holding);

    Engine::Handle<DragAndDropSystem::DropArea> _currentDropArea;
    bool _isMerging = false;
    bool _isMergePending = false;
    std::vector<Engine::Handle<Engine::MeshRenderer>> _partMeshes;
    Engine::Handle<Engine::Collider> _dropInfo;
    // The running drop move or way back to the table.
    Engine::TweenHandle _moveTween;
    // The drop's punch-scale.
    Engine::TweenHandle _punchTween;
};

}  // namespace PhysicsMergeSystem
