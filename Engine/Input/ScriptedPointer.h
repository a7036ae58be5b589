#pragma once
#include <cstddef>
#include <vector>

#include "Engine/Input/Input.h"
#include "Engine/Math/Vector2.h"

namespace Engine {

// The headless pointer backend. Each call queues the pointer activity of
// upcoming frames; every frame's input stage takes one queued frame, in order.
// Frames with nothing queued keep the pointer where it is (held stays held).
class ScriptedPointer {
public:
    // One frame: the pointer moves to `position` and goes down there.
    static void Press(Vector2 position);
    // One frame: the pointer moves (the button stays as it is).
    static void MoveTo(Vector2 position);
    // One frame: the button goes up where the pointer is.
    static void Release();
    // One frame: the pointer moves to `position` and goes up there.
    static void Release(Vector2 position);
    // One frame: down and up at `position` (pressed and released in that frame).
    static void Tap(Vector2 position);
    // `frames` moves in equal steps from the last queued position to `to`.
    static void DragTo(Vector2 to, int frames);
    // `frames` frames without pointer activity.
    static void Wait(int frames = 1);
    // One frame made of any events, applied in order.
    static void QueueFrame(std::vector<PointerEvent> events);

    static std::size_t PendingFrames();
    static void Clear();
};

}  // namespace Engine
