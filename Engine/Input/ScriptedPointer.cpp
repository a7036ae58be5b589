/*
 * Translates scripted gestures into lists of pointer events, one list per frame, and appends them
 * to Input's script queue. It holds no state: positions carried between calls come from
 * Input::ScriptedPosition.
 */
#include "Engine/Input/ScriptedPointer.h"

#include <utility>

namespace Engine {

void ScriptedPointer::Press(Vector2 position) { Input::QueueScriptedFrame({PointerEvent::Down(position)}); }

void ScriptedPointer::MoveTo(Vector2 position) { Input::QueueScriptedFrame({PointerEvent::Move(position)}); }

// Uses the position the pointer will have once the queue has played, not where it is now.
void ScriptedPointer::Release() { Input::QueueScriptedFrame({PointerEvent::Up(Input::ScriptedPosition())}); }

void ScriptedPointer::Release(Vector2 position) { Input::QueueScriptedFrame({PointerEvent::Up(position)}); }

void ScriptedPointer::Tap(Vector2 position) {
    Input::QueueScriptedFrame({PointerEvent::Down(position), PointerEvent::Up(position)});
}

void ScriptedPointer::DragTo(Vector2 to, int frames) {
    if (frames <= 0) return;
    // Read once before the loop, since each queued move changes ScriptedPosition. From x 0 to 10
    // in 4 frames gives 2.5, 5, 7.5 and 10.
    const Vector2 from = Input::ScriptedPosition();
    for (int i = 1; i <= frames; ++i) {
        // The last step lands exactly on the target.
        Vector2 p = i == frames ? to : Vector2::LerpUnclamped(from, to, static_cast<float>(i) / static_cast<float>(frames));
        Input::QueueScriptedFrame({PointerEvent::Move(p)});
    }
}

void ScriptedPointer::Wait(int frames) {
    for (int i = 0; i < frames; ++i) Input::QueueScriptedFrame({});
}

void ScriptedPointer::QueueFrame(std::vector<PointerEvent> events) { Input::QueueScriptedFrame(std::move(events)); }

std::size_t ScriptedPointer::PendingFrames() { return Input::ScriptedFramesPending(); }

void ScriptedPointer::Clear() { Input::ClearScriptedFrames(); }

}  // namespace Engine
