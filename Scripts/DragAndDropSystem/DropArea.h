#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/DragAndDropSystem/DraggableCore.h"

namespace DragAndDropSystem {

// Base of a holder of at most one dragged object.
class DropArea : public Engine::Component {
public:
    // Stores the draggable as held, then OnDropObject.
    virtual void DropObject(DraggableCore* draggableCore);
    // OnRemoveObject with the held draggable, then clears it.
    virtual void RemoveObject();
    // True while a live draggable is held (not destroyed, and active: a copy
    // taken back by the object pool is no longer held).
    virtual bool HasObject() const;

    // The held draggable as stored (nullptr once destroyed).
    DraggableCore* HeldDraggable() const { return _draggableCore.Get(); }

protected:
    virtual void OnDropObject(DraggableCore* draggableCore) = 0;
    virtual void OnRemoveObject(DraggableCore* removedDragable) = 0;

    Engine::Handle<DraggableCore> _draggableCore;
};

}  // namespace DragAndDropSystem
