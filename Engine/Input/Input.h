#pragma once
#include <functional>
#include <vector>

#include "Engine/Math/Vector2.h"

namespace Engine {

// Screen pixels: origin at the bottom-left corner, x to the right, y up.

// What the primary pointer button did during one frame. Sampled once per
// frame (frame step 2), so every physics step, per-frame and after-frame
// handler of that frame reads the same state.
struct PointerState {
    bool Pressed = false;   // went down during this frame
    bool Held = false;      // down when this frame's sample was taken
    bool Released = false;  // went up during this frame
    Vector2 Position;       // where the pointer was at the sample, in pixels

    constexpr bool operator==(const PointerState&) const = default;
};

// One change of the pointer as a backend reports it.
struct PointerEvent {
    enum class Kind { Move, Down, Up };
    Kind Type = Kind::Move;
    Vector2 Position;

    static constexpr PointerEvent Move(Vector2 p) { return {Kind::Move, p}; }
    static constexpr PointerEvent Down(Vector2 p) { return {Kind::Down, p}; }
    static constexpr PointerEvent Up(Vector2 p) { return {Kind::Up, p}; }
};

// The pointer as game code reads it. The first use in an application plugs the
// sample into that application's input stage. A press and a release may fall
// in the same frame (both flags set; Held tells where the button ended up).
class Input {
public:
    static const PointerState& Pointer();
    static bool PointerPressed() { return Pointer().Pressed; }
    static bool PointerHeld() { return Pointer().Held; }
    static bool PointerReleased() { return Pointer().Released; }
    static Vector2 PointerPosition() { return Pointer().Position; }

    // Backend side: events that happened since the last sample (a window
    // backend pushes them as they arrive). The headless backend is ScriptedPointer.
    static void PushEvent(PointerEvent event);

    // Pointer-down dispatch: called in the input stage of every frame whose
    // sample saw a press, right after the sample. The UI and the collider
    // picking install the one dispatcher that routes the press; an empty
    // function removes it. What it throws is logged.
    using PointerDownDispatch = std::function<void(const PointerState&)>;
    static void SetPointerDownDispatch(PointerDownDispatch dispatch);

    // Plugs the sample into the running application's input stage (done by
    // every other call; harmless to repeat). Does nothing without an application.
    static void EnsureSampling();

    // Takes this frame's sample: the queued scripted frame (if any), then the
    // pushed events, in order. Run by the input stage.
    static void Sample();

    // Headless script queue (used by ScriptedPointer).
    static void QueueScriptedFrame(std::vector<PointerEvent> events);
    static std::size_t ScriptedFramesPending();
    static void ClearScriptedFrames();
    // Position after the last queued scripted event, else the current position.
    static Vector2 ScriptedPosition();
};

}  // namespace Engine
