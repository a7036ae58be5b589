/*
 * Finds one car slot by category and forwards drops, removals and taps to it. The slot is kept in
 * a handle, so each forwarder asks GetTargetStatHolder again and does nothing once the slot is
 * gone. The base's held draggable stays unset here, which is why HasObject answers from the slot.
 */
#include "Scripts/DragAndDropSystem/DraggableLinker.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

namespace DragAndDropSystem {

using PhysicsMergeSystem::StatHolder;

void DraggableLinker::OnFirstFrame() {
    _targetStatHolder.Reset();
    if (auto* list = StatHoldersRef.Get(); list && list->Value()) {
        for (const auto& h : *list->Value()) {
            StatHolder* slot = h.Get();
            if (slot && slot->Category == TargetCategory) {
                _targetStatHolder = slot;
                return;
            }
        }
    }
    Engine::Log::Error("DraggableLinker has no car slot of category " +
                           std::string(PhysicsMergeSystem::CategoryName(TargetCategory)),
                       this);
}

StatHolder* DraggableLinker::GetTargetStatHolder() const { return _targetStatHolder.Get(); }

void DraggableLinker::DropObject(DraggableCore* draggableCore) {
    if (StatHolder* slot = GetTargetStatHolder()) slot->DropObject(draggableCore);
}

void DraggableLinker::RemoveObject() {
    if (StatHolder* slot = GetTargetStatHolder()) slot->RemoveObject();
}

bool DraggableLinker::HasObject() const {
    const StatHolder* slot = GetTargetStatHolder();
    return slot && slot->HasObject();
}

void DraggableLinker::OnPointerDown() {
    // A missing flag asset counts as no tutorial, so taps still work.
    if (auto* tutorial = IsMergeTutorialActive.Get(); tutorial && tutorial->Value()) return;
    StatHolder* slot = GetTargetStatHolder();
    if (!slot || !slot->HasObject()) return;
    // The part still knows its drop area, so StartDragging also takes it out of the slot.
    if (PhysicsMergeSystem::MergableObject* part = slot->CurrentObject()) part->StartDragging();
}

}  // namespace DragAndDropSystem
