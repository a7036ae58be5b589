/*
 * Keeps the held draggable in a handle and lets derived classes react through hooks.
 */
#include "Scripts/DragAndDropSystem/DropArea.h"

#include "Engine/Core/SceneObject.h"

namespace DragAndDropSystem {

void DropArea::DropObject(DraggableCore* draggableCore) {
    _draggableCore = draggableCore;
    OnDropObject(draggableCore);
}

void DropArea::RemoveObject() {
    // The hook comes first, while HeldDraggable() still returns the part being removed.
    OnRemoveObject(_draggableCore.Get());
    _draggableCore.Reset();
}

bool DropArea::HasObject() const {
    const DraggableCore* held = _draggableCore.Get();
    return held && !held->PendingDestroy() && held->Object().ActiveInHierarchy();
}

}  // namespace DragAndDropSystem
