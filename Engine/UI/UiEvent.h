#pragma once
#include <cstdint>
#include <functional>

#include "Engine/Math/Vector2.h"

namespace Engine {

class UiElement;

// What the pointer did to a block.
//  Press:   the pointer went down on the block (the block takes the press);
//  Drag:    the pointer moved while held (after the press, wherever it is);
//  Release: the pointer went up (wherever it is);
//  Click:   after a release over the block that took the press, or over the
//           rectangle it had when it took the press (a press handler that
//           shrinks it does not shrink where the release counts), or at the
//           press, for an interactable that clicks on press;
//  Cancel:  the press ended without a release: the block that took it was
//           hidden, deactivated, destroyed or made non-interactable meanwhile.
enum class UiEventType { Press = 0, Drag = 1, Release = 2, Click = 3, Cancel = 4 };

// Whom a handler hears: events of its own block only, or of its block and
// every block below it.
enum class UiHandlerScope { Block = 0, Hierarchy = 1 };

struct UiPointerEvent {
    UiEventType Type = UiEventType::Press;
    Vector2 Position;                  // pointer position in screen pixels
    Vector2 PressPosition;             // where the press went down
    UiElement* Target = nullptr;       // the block that took the press
    UiElement* CurrentBlock = nullptr;  // the block whose handler runs
};

using UiHandler = std::function<void(const UiPointerEvent&)>;

// Returned when a handler is added; removes exactly that handler. 0 is no handler.
struct UiHandlerToken {
    std::uint64_t Id = 0;
    constexpr explicit operator bool() const { return Id != 0; }
    constexpr bool operator==(const UiHandlerToken&) const = default;
};

}  // namespace Engine
