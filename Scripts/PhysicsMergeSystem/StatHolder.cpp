/*
 * Keeps one car slot's part, its saved record, the shared level value and the drop animation in
 * step. On the first frame LoadStat turns the saved record, or the default, into a part borrowed
 * from the object pool and sends it into the slot with DropToArea. OnDropObject and OnRemoveObject
 * do the bookkeeping for a fill and an emptying, both in the same order: held part, level value,
 * save, change list, tween. The _replacing flag, set through ReplacementScope, decides whether
 * DropObject first sends the held part to the table.
 */
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

#include <climits>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Core/Transform.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"

namespace PhysicsMergeSystem {

using DragAndDropSystem::DraggableCore;

// Remembers the earlier flag instead of assuming false, so when scopes nest, the inner one ending
// leaves the outer replacement in force. A null slot is accepted and changes nothing.
StatHolder::ReplacementScope::ReplacementScope(StatHolder* slot) : _slot(slot) {
    if (slot) {
        _wasReplacing = slot->_replacing;
        slot->_replacing = true;
    }
}

StatHolder::ReplacementScope::~ReplacementScope() {
    // The slot is looked up through its handle again because it may have been destroyed while the
    // scope was alive.
    if (StatHolder* slot = _slot.Get()) slot->_replacing = _wasReplacing;
}

void StatHolder::OnCreate() {
    if (Engine::TextBlock* label = StatNameLabel.Get()) label->SetText(StatName);
}

void StatHolder::OnFirstFrame() { LoadStat(); }

bool StatHolder::CanDropObject(const DraggableCore* draggableCore) const {
    const auto* part = dynamic_cast<const MergableObject*>(draggableCore);
    // A null draggable or one that is not a part fails the cast and is refused, as is a part
    // without data, before its category is asked for.
    return part && part->Data.Get() && part->GetCategory() == Category;
}

DraggableCore* StatHolder::GetMergable() const { return _currentObj.Get(); }

MergableObject* StatHolder::CurrentObject() const { return _currentObj.Get(); }

void StatHolder::DropObject(DraggableCore* draggableCore) {
    if (!_replacing && HasObject()) {
        DraggableCore* held = HeldDraggable();
        // Dropping the held part onto its own slot must not send it to the table first.
        if (held != draggableCore) {
            if (auto* part = dynamic_cast<MergableObject*>(held)) part->MoveToTable();
            // A held object the move did not take out (not a part, or one that
            // does not know this slot) is let go here.
            if (HasObject() && HeldDraggable() == held) RemoveObject();
        }
    }
    DropArea::DropObject(draggableCore);
}

void StatHolder::RemoveObject() {
    if (!HasObject()) return;
    DropArea::RemoveObject();
}

void StatHolder::LoadStat() {
    Engine::SaveStore& saves = Engine::Saves();
    const std::string key = GetSaveKey();
    const MergableObjectLibrary* library = Library.Get();
    // The slot's own category decides the part; a record only gives the level.
    auto partData = [library, this](int level) -> MergableObjectData* {
        MergableObjectData* data = library ? library->GetObjectData(level, Category) : nullptr;
        // An entry without a live template counts as missing, since there would be nothing to lend
        // from.
        return data && data->Template.Get() ? data : nullptr;
    };
    // With no record to restore: a level-1 part, or empty.
    auto defaultPart = [&]() -> MergableObjectData* {
        if (!ActivateDefaultObject) return nullptr;
        MergableObjectData* data = partData(1);
        if (!data) Engine::Log::Warning(std::string(NO_DEFAULT_PART_WARNING) + key, this);
        return data;
    };

    MergableObjectData* data = nullptr;
    if (!saves.HasKey(key)) {
        data = defaultPart();
    } else {
        // The fallback needs a level that cannot be mistaken for a real record: with -1, an
        // unreadable save would pass for a slot saved empty.
        const MergableObjectSaveData unreadable(INT_MIN, Category);
        const MergableObjectSaveData record = saves.LoadRecord(key, unreadable);
        // This return comes before any default is considered, so a slot that was emptied stays
        // empty even with ActivateDefaultObject set.
        if (record.Level == -1) return;  // saved empty
        const bool readable = !(record == unreadable);
        data = readable ? partData(record.Level) : nullptr;
        if (!data) {
            // The record cannot be restored: the slot starts as with none, and says how.
            data = defaultPart();
            // For example, a readable record of level 9 that the library lacks gives
            // UNKNOWN_LEVEL_WARNING if the level-1 part was found, and UNKNOWN_LEVEL_EMPTY_WARNING
            // if not.
            const char* warning = readable ? (data ? UNKNOWN_LEVEL_WARNING : UNKNOWN_LEVEL_EMPTY_WARNING)
                                           : (data ? UNREADABLE_WARNING : UNREADABLE_EMPTY_WARNING);
            Engine::Log::Warning(std::string(warning) + key, this);
        }
    }
    if (!data) return;

    MergableObject* part = Engine::ObjectPool::Lend<MergableObject>(*data->Template.Get(), GetTransform().Position(),
                                                                    Engine::Quaternion::Identity());
    if (!part) return;
    _currentObj = part;
    part->DropToArea(this);
}

void StatHolder::WriteLevel(int level) {
    if (auto* levelValue = TargetStatLevelValue.Get()) {
        Engine::GuardWrite(this, [levelValue, level] { levelValue->SetValue(level); });
    }
}

void StatHolder::NotifyChanged() {
    Engine::GuardWrite(this, [this] { OnObjectChanged.Invoke(); });
}

// Reads _currentObj, so callers must update it first. A Wheel slot holding a level 3 part saves
// (Wheel, 3); once emptied it saves (Wheel, -1), which LoadStat takes as empty.
void StatHolder::SaveStat() {
    const MergableObject* part = _currentObj.Get();
    const MergableObjectSaveData record =
        part ? MergableObjectSaveData(part->GetLevel(), part->GetCategory()) : MergableObjectSaveData(-1, Category);
    Engine::Saves().SaveRecord(GetSaveKey(), record);
}

void StatHolder::OnDropObject(DraggableCore* draggableCore) {
    auto* part = dynamic_cast<MergableObject*>(draggableCore);
    if (!part) return;

    if (auto* dropped = ObjectDroppedOnStatHolder.Get()) dropped->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
    _currentObj = part;
    WriteLevel(part->GetLevel());
    SaveStat();
    // Comes last so that subscribers find the level value and the save already up to date.
    NotifyChanged();

    _draggableTransformSetterTween.Kill(false);
    Engine::Transform& t = part->GetTransform();
    Engine::SequenceHandle sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::Tweens::Rotate(t, TargetDropAngle, DROP_ROTATE_SECONDS));
    sequence.Join(Engine::Tweens::Scale(t, TargetScaleFactor, DROP_SCALE_SECONDS));
    sequence.BindTo(&t);
    _draggableTransformSetterTween = sequence;
}

void StatHolder::OnRemoveObject(DraggableCore* removedDraggable) {
    _currentObj.Reset();
    WriteLevel(-1);
    SaveStat();
    NotifyChanged();

    // A drop animation still running would keep pulling the part towards TargetScaleFactor while
    // the next tween returns it to 1.
    _draggableTransformSetterTween.Kill(false);
    if (removedDraggable) Engine::Tweens::Scale(removedDraggable->GetTransform(), 1.0f, REMOVE_SCALE_SECONDS);
}

}  // namespace PhysicsMergeSystem
