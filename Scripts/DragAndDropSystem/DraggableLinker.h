#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Input/PointerDispatch.h"
#include "Scripts/DragAndDropSystem/DropArea.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace CustomRefValue {
class StatHolderListRef;
}
namespace PhysicsMergeSystem {
class StatHolder;
}

namespace DragAndDropSystem {

// A drop area on a part of the displayed car model that stands for the car
// slot of one category: dropping on, probing or tapping the car model reaches
// the slot. It never holds a draggable itself; the drop-area operations go to
// its slot. The slot is the first of StatHoldersRef's list with
// TargetCategory, found before the linker's first frame; a list without one
// logs "DraggableLinker has no car slot of category <name>" and the linker
// then does nothing.
class DraggableLinker : public DropArea, public Engine::PointerDownReceiver {
public:
    Engine::Handle<CustomRefValue::StatHolderListRef> StatHoldersRef;
    PhysicsMergeSystem::MergableObjectCategory TargetCategory = PhysicsMergeSystem::MergableObjectCategory::Body;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsMergeTutorialActive;

    void DropObject(DraggableCore* draggableCore) override;
    void RemoveObject() override;
    bool HasObject() const override;

    PhysicsMergeSystem::StatHolder* GetTargetStatHolder() const;

    // A tap on the car model: outside the merge tutorial, starts dragging the
    // slot's part (its own drag permission is not asked); nothing for an empty slot.
    void OnPointerDown() override;

protected:
    void OnFirstFrame() override;
    void OnDropObject(DraggableCore* /*draggableCore*/) override {}
    void OnRemoveObject(DraggableCore* /*removedDragable*/) override {}

private:
    Engine::Handle<PhysicsMergeSystem::StatHolder> _targetStatHolder;
};

}  // namespace DragAndDropSystem
