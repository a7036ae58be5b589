#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

// The interactable switch of a UI block: gestures reach the handlers of a
// block only while the nearest interactable at or above the pressed block is
// active. A block with no interactable at or above it always gets its
// gestures. A press on a non-interactable block still stops there when the
// block blocks the pointer (it never reaches a collider behind), but no
// handler hears it; a press in progress is cancelled when its interactable
// goes off.
class Interactable : public Component {
public:
    // Click when the pointer is released over the pressed block (true), or at the press (false).
    bool ClickOnRelease = true;
    bool Navigable = true;
    bool DraggableX = true;
    bool DraggableY = true;
    bool DraggableZ = true;

    Interactable() = default;
    ~Interactable() override = default;

protected:
    void OnDisable() override;
};

}  // namespace Engine
