#pragma once
#include <string>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/TextBlock.h"
#include "Scripts/DragAndDropSystem/DropArea.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace PhysicsMergeSystem {

class MergableObject;

// One of the car's three slots: holds at most one part of its Category, saves
// it as one part record under GetSaveKey() at every fill and every emptying,
// restores it before its first frame, writes the held part's level (or -1)
// into TargetStatLevelValue, raises ObjectDroppedOnStatHolder at every drop
// and invokes OnObjectChanged after every drop and removal.
//
// Scene requirement: the slot's object carries a collider on a rigid body of
// its own (a part that swaps with the slot's part drops in through it).
class StatHolder : public DragAndDropSystem::DropArea {
public:
    static constexpr const char* SAVE_KEY_SUFFIX = "_Level_";
    static constexpr float DROP_ROTATE_SECONDS = 0.2f;
    static constexpr float DROP_SCALE_SECONDS = 0.25f;
    static constexpr float REMOVE_SCALE_SECONDS = 0.2f;
    // A saved record the slot cannot restore: it starts as if none were saved,
    // with its default part or empty, and says which.
    static constexpr const char* UNREADABLE_WARNING = "Car slot save unreadable, using the default part: ";
    static constexpr const char* UNREADABLE_EMPTY_WARNING = "Car slot save unreadable, starting empty: ";
    static constexpr const char* UNKNOWN_LEVEL_WARNING = "Car slot save names a level the library lacks, using the default part: ";
    static constexpr const char* UNKNOWN_LEVEL_EMPTY_WARNING = "Car slot save names a level the library lacks, starting empty: ";
    static constexpr const char* NO_DEFAULT_PART_WARNING = "Car slot has no part data for its default part, starting empty: ";

    // After every drop into the slot and every removal from it.
    Engine::CallbackList<> OnObjectChanged;
    // The held part's level, or -1 after a removal.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> TargetStatLevelValue;
    // Shows StatName.
    Engine::Handle<Engine::TextBlock> StatNameLabel;
    // Gives the template of a restored part.
    Engine::Handle<MergableObjectLibrary> Library;
    MergableObjectCategory Category = MergableObjectCategory::Body;
    // The slot's name and the first part of its save key.
    std::string StatName;
    // Euler angles (degrees) a part turns to when dropped in.
    Engine::Vector3 TargetDropAngle;
    // Uniform scale a part grows to when dropped in.
    float TargetScaleFactor = 1.2f;
    // Raised at every drop, with the slot's object as sender.
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> ObjectDroppedOnStatHolder;
    // With no saved record: start with a level-1 part of Category (else empty).
    bool ActivateDefaultObject = true;

    // A held live part other than `draggableCore` is first sent to the table,
    // except while a replacement runs (ReplacementScope).
    void DropObject(DragAndDropSystem::DraggableCore* draggableCore) override;
    // Nothing on an empty slot.
    void RemoveObject() override;

    // True when the draggable is a part of Category.
    bool CanDropObject(const DragAndDropSystem::DraggableCore* draggableCore) const;
    // The held part (as a draggable), or nullptr.
    DragAndDropSystem::DraggableCore* GetMergable() const;
    MergableObject* CurrentObject() const;
    MergableObjectCategory GetCategory() const { return Category; }
    std::string GetSaveKey() const { return StatName + SAVE_KEY_SUFFIX; }

    // The restore (run before the first frame).
    void LoadStat();
    // Saves the held part's record, or (Category, -1) when empty.
    void SaveStat();

    // While alive, a drop into the slot replaces its part without sending it
    // to the table first (the merge and the tier upgrade swap parts this way).
    class ReplacementScope {
    public:
        explicit ReplacementScope(StatHolder* slot);
        ~ReplacementScope();
        ReplacementScope(const ReplacementScope&) = delete;
        ReplacementScope& operator=(const ReplacementScope&) = delete;

    private:
        Engine::Handle<StatHolder> _slot;
        bool _wasReplacing = false;
    };

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDropObject(DragAndDropSystem::DraggableCore* draggableCore) override;
    void OnRemoveObject(DragAndDropSystem::DraggableCore* removedDraggable) override;

private:
    // The level value and the change list: a failing subscriber is logged
    // with its owner and the fill or emptying still saves and completes.
    void WriteLevel(int level);
    void NotifyChanged();

    Engine::Handle<MergableObject> _currentObj;
    Engine::SequenceHandle _draggableTransformSetterTween;
    bool _replacing = false;
};

}  // namespace PhysicsMergeSystem
