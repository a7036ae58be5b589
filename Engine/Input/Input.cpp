/*
 * Collects pointer events between frames and condenses them into one PointerState per frame. The
 * public calls reach the shared InputState through State(), which first hooks Sample into the
 * application's input stage. Sample replays one scripted frame and then the pushed events through
 * Apply, publishes the result as Frame, and only then calls the press dispatcher.
 */
#include "Engine/Input/Input.h"

#include <deque>
#include <utility>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"

namespace Engine {
namespace {

struct InputState {
    bool HookInstalled = false;
    PointerState Frame;               // this frame's sample
    bool Down = false;                // the device's button, between samples
    Vector2 Position;                 // the device's pointer, between samples
    std::vector<PointerEvent> Pushed; // pushed since the last sample
    // One inner list per coming frame; an empty list still uses up its frame.
    std::deque<std::vector<PointerEvent>> Scripted;
    Input::PointerDownDispatch Dispatch;
};

// EnsureSampling must use this one: State() calls EnsureSampling, so going through it would
// recurse without end.
InputState& RawState() { return AppStatic<InputState>(); }

InputState& State() {
    Input::EnsureSampling();
    return RawState();
}

// Flags are set only when the button really changes, so a repeated Down is no second press. Down
// then Up in one frame sets both Pressed and Released and leaves Down false.
void Apply(InputState& s, PointerState& out, const PointerEvent& e) {
    s.Position = e.Position;
    switch (e.Type) {
        case PointerEvent::Kind::Down:
            if (!s.Down) {
                s.Down = true;
                out.Pressed = true;
            }
            break;
        case PointerEvent::Kind::Up:
            if (s.Down) {
                s.Down = false;
                out.Released = true;
            }
            break;
        case PointerEvent::Kind::Move: break;
    }
}

}  // namespace

void Input::EnsureSampling() {
    InputState& s = RawState();
    if (s.HookInstalled || !Application::HasCurrent()) return;
    s.HookInstalled = true;
    Application::Current().AddFrameHook(FrameStage::Input, [](float) { Input::Sample(); });
}

const PointerState& Input::Pointer() { return State().Frame; }

void Input::PushEvent(PointerEvent event) { State().Pushed.push_back(event); }

void Input::SetPointerDownDispatch(PointerDownDispatch dispatch) { State().Dispatch = std::move(dispatch); }

void Input::Sample() {
    InputState& s = State();
    PointerState next;
    if (!s.Scripted.empty()) {
        std::vector<PointerEvent> frame = std::move(s.Scripted.front());
        s.Scripted.pop_front();
        for (const PointerEvent& e : frame) Apply(s, next, e);
    }
    std::vector<PointerEvent> pushed;
    pushed.swap(s.Pushed);
    for (const PointerEvent& e : pushed) Apply(s, next, e);
    next.Held = s.Down;
    next.Position = s.Position;
    // Published before the dispatch, so a handler that calls Pointer() already sees this press.
    s.Frame = next;

    if (next.Pressed && s.Dispatch) {
        // The copy keeps the running function alive if the handler calls SetPointerDownDispatch.
        PointerDownDispatch dispatch = s.Dispatch;  // may replace itself
        Application::Guard(nullptr, [&] { dispatch(next); });
    }
}

void Input::QueueScriptedFrame(std::vector<PointerEvent> events) { State().Scripted.push_back(std::move(events)); }

std::size_t Input::ScriptedFramesPending() { return State().Scripted.size(); }

void Input::ClearScriptedFrames() { State().Scripted.clear(); }

Vector2 Input::ScriptedPosition() {
    InputState& s = State();
    // Searches from the newest frame back, skipping waits, which carry no position.
    for (auto it = s.Scripted.rbegin(); it != s.Scripted.rend(); ++it) {
        if (!it->empty()) return it->back().Position;
    }
    if (!s.Pushed.empty()) return s.Pushed.back().Position;
    return s.Position;
}

}  // namespace Engine
