#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/UiEvent.h"
#include "Engine/UI/UiRect.h"

namespace Engine {

class UiRoot;
class UiSystem;
struct UiElementAccess;

// Anything the UI lays out, draws and hit-tests: a component on a scene
// object below a UiRoot. Its parent element is the first element on the
// nearest ancestor object; elements right below the root's object (or on it)
// are laid out in the whole screen.
//
// The layout happens in reference pixels (see UiRoot) and ends in screen
// pixels (origin bottom-left, y up). The object's local scale (x, y) scales
// the element and everything below it about the element's centre. Position
// and rotation of the transform play no part in the layout; a turn of the
// object about z turns the element when it is drawn (UiDrawItem::Turn).
//
// What a change of these settings causes: a change of visibility, structure
// (elements and clip masks enabled, disabled, added, destroyed, reparented)
// or of the screen size re-lays out everything on the next query; a change of
// an element's geometry (size, position, margins, alignment, anchors, the
// placing of its children) or of an object's local scale re-lays out only
// that object and what lies below it (and its parent's subtree, when the
// parent places it in a row or column and its size or margins changed);
// colours, sprites, texts and handlers change no layout.
class UiElement : public Component {
public:
    // What a backend draws for the element.
    enum class Kind { Block, Image, Text, ScreenImage };

    UiElement() = default;
    ~UiElement() override = default;

    virtual Kind DrawKind() const { return Kind::Block; }
    // The element as a block (placed by lengths), or nullptr for one placed otherwise.
    virtual const class UiBlock* AsBlock() const { return nullptr; }

    // The point of its rectangle (fractions, 0, 0 bottom left) about which a
    // turn of its object about z turns it and what lies below it, when drawn.
    virtual Vector2 TurnPivot() const { return {0.5f, 0.5f}; }

    // A hidden element is neither drawn nor hit, and neither is anything below it.
    bool Visible() const { return _visible; }
    void SetVisible(bool visible);

    // Unclamped: a colour may leave 0..1 (the backend clamps when it draws).
    Color GetColor() const { return _color; }
    void SetColor(Color color) { _color = color; }

    // Whether a press on the element stops there (neither what lies below it
    // nor a collider behind the UI gets it). Defaults: images and full-screen
    // images block, plain blocks and texts let the pointer through.
    bool BlocksPointer() const { return _blocksPointer; }
    void SetBlocksPointer(bool blocks);

    // Gesture handlers. Each runs inside a dispatch point that logs what it
    // throws. Handlers of one element run in the order they were added; an
    // event goes first to the element that took the press, then up through
    // its ancestors. The token removes exactly that handler.
    UiHandlerToken AddHandler(UiEventType type, UiHandler handler, UiHandlerScope scope = UiHandlerScope::Hierarchy);
    UiHandlerToken AddClickHandler(UiHandler handler, UiHandlerScope scope = UiHandlerScope::Hierarchy) {
        return AddHandler(UiEventType::Click, std::move(handler), scope);
    }
    UiHandlerToken AddPressHandler(UiHandler handler, UiHandlerScope scope = UiHandlerScope::Hierarchy) {
        return AddHandler(UiEventType::Press, std::move(handler), scope);
    }
    UiHandlerToken AddReleaseHandler(UiHandler handler, UiHandlerScope scope = UiHandlerScope::Hierarchy) {
        return AddHandler(UiEventType::Release, std::move(handler), scope);
    }
    UiHandlerToken AddCancelHandler(UiHandler handler, UiHandlerScope scope = UiHandlerScope::Hierarchy) {
        return AddHandler(UiEventType::Cancel, std::move(handler), scope);
    }
    UiHandlerToken AddDragHandler(UiHandler handler, UiHandlerScope scope = UiHandlerScope::Hierarchy) {
        return AddHandler(UiEventType::Drag, std::move(handler), scope);
    }
    // True when the token named a handler of this element (it is gone now).
    bool RemoveHandler(UiHandlerToken token);
    std::size_t HandlerCount(UiEventType type) const;
    std::size_t HandlerCount() const { return _handlers.size(); }

    // Layout results; each query lays out first when something changed.
    // The rectangle in screen pixels (empty when the element is not below an
    // active root or its root cannot lay out).
    UiRect ScreenRect() const;
    // The rectangle in its parent's reference pixels, before any scale: what
    // anchored positions and sizes are measured in.
    UiRect LocalRect() const;
    // Shown: below an active root, active, and visible with every element above it.
    bool IsShown() const;
    // The intersection of the clip masks above it (the whole screen when none clips).
    UiRect ClipRect() const;
    bool IsClipped() const;
    // The product of the tints of the clip masks on its object and above it.
    Color Tint() const;

    // The root it is laid out by, and its parent element (nullptr for none).
    UiRoot* Root() const;
    UiElement* ParentElement() const;
    // True when `other` is this element, another element on its object, or one
    // on an object below it.
    bool ContainsInHierarchy(const UiElement* other) const;

    // Reorders the object among its siblings (draw order follows the hierarchy) and re-lays out.
    void SetSiblingIndex(int index);

protected:
    // Derived elements that override these call the base version.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

    // The element's rectangle within the parent's rectangle, both in the
    // parent's reference pixels.
    virtual UiRect Place(const UiRect& parent) const = 0;

    // For setters of derived elements: everything is laid out again, or only
    // this element's subtree (see UiSystem::MarkGeometryChanged).
    static void MarkLayoutDirty();
    void MarkGeometryChanged(bool parentDepends);

private:
    friend class UiSystem;
    friend struct UiElementAccess;

    struct HandlerEntry {
        UiHandlerToken Token;
        UiEventType Type;
        UiHandlerScope Scope;
        std::shared_ptr<UiHandler> Fn;
    };

    bool _visible = true;
    Color _color = Color::White();

protected:
    bool _blocksPointer = false;

private:
    std::vector<HandlerEntry> _handlers;

    // Written by the layout pass.
    std::uint64_t _layoutPass = 0;
    UiRect _screenRect;
    UiRect _localRect;
    UiRect _clipRect;
    bool _clipped = false;
    bool _shown = false;
    Color _tint = Color::White();
    float _scale = 1;  // screen pixels per reference pixel, vertically
    std::uint32_t _layoutNode = 0;  // its object's place in the layout's visiting order
};

}  // namespace Engine
