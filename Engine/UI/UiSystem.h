#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/UiElement.h"
#include "Engine/UI/UiRect.h"
#include "Engine/UI/UiTurn.h"

namespace Engine {

class UiRoot;

// One element to draw, as the layout left it.
struct UiDrawItem {
    UiElement* Element = nullptr;
    UiElement::Kind Kind = UiElement::Kind::Block;
    UiRect Rect;     // screen pixels
    UiRect Clip;     // screen pixels; the whole screen when nothing clips
    bool Clipped = false;
    Color Tint = Color::White();  // the clip masks' tints on and above it
    float Scale = 1;  // screen pixels per reference pixel (for font sizes and such)
    // The z-turns of its object and the objects above it, each about its
    // element's pivot (see UiElement::TurnPivot); Rect is the upright rectangle.
    UiTurn Turn;

    // The element's colour times the tint (unclamped).
    Color FinalColor() const;
};

// The UI of the running application: layout, draw list, hit testing and
// pointer routing of every UiRoot. Layout is computed headless and only when
// something changed (see UiElement); queries lay out first when needed, and
// only the subtrees whose geometry or scale changed when nothing else did.
//
// Pointer routing: the first element or root to come alive plugs the UI into
// PointerDispatch as its UI router, so a press goes to the top-most
// pointer-blocking element under the pointer before any collider is asked.
// Press, drag, release, click and cancel then reach the element that took the
// press (see UiEventType), and its ancestors' hierarchy handlers.
class UiSystem {
public:
    // Plugs the UI into pointer routing and the input stage (repeat calls do nothing).
    static void EnsureInstalled();

    // Requests a new layout on the next query.
    static void MarkLayoutDirty();
    // Requests a new layout of only the element's object and what lies below
    // it (or of its parent's, when `parentDepends` and the parent places it in
    // a row or column) on the next query, unless everything is laid out then anyway.
    static void MarkGeometryChanged(const UiElement& element, bool parentDepends);
    // Lays out when something changed; true when it did.
    static bool Update();
    // Number of layouts done in this application (for checks of the dirty tracking).
    static std::uint64_t LayoutCount();

    // Every shown element, back to front: roots in sort order, each in
    // hierarchy order (an element before the elements below it).
    static const std::vector<UiDrawItem>& DrawList();

    // The top-most shown element under the screen point that blocks the
    // pointer, inside every clip mask above it; nullptr when there is none.
    static UiElement* HitTest(Vector2 screenPoint);

    // True when a press at the screen point would stop at the UI (HitTest finds an element);
    // for code that polls the pointer itself and must leave presses on the UI alone.
    static bool IsPointerOverUi(Vector2 screenPoint) { return HitTest(screenPoint) != nullptr; }

    // The press routing: true when the UI took the press.
    static bool RoutePress(const PointerState& state);
    // The element that took the current press, or nullptr.
    static UiElement* PressedElement();

    // Called by roots when they start and stop being active.
    static void RootActive(UiRoot& root, bool active);

    // Called by elements and interactables when they stop being active: the
    // press they take part in (as its element or its interactable) is
    // cancelled at the next input step, even when they are active again by then.
    static void NoteInactive(const Component& component);
};

}  // namespace Engine
