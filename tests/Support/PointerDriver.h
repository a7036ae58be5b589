#pragma once
// Drives the headless pointer the way a finger would, over real frames: each
// call queues its frames of pointer activity (ScriptedPointer) and runs them,
// so the caller sees the state after the last of them. World points are
// turned into screen points through the main camera.
#include "Engine/Core/Application.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace TestSupport {

class PointerDriver {
public:
    static constexpr float FRAME = 1.0f / 60.0f;

    explicit PointerDriver(Engine::Application& app, float frameDelta = FRAME) : _app(&app), _frame(frameDelta) {}

    // The screen point of a world point, seen by the main camera ((0, 0) without one).
    static Engine::Vector2 ToScreen(Engine::Vector3 world);

    // One frame: the pointer goes down there.
    void Press(Engine::Vector3 world) { PressScreen(ToScreen(world)); }
    void PressScreen(Engine::Vector2 screen);
    // `frames` frames moving in equal steps to the point (the button as it is).
    void MoveTo(Engine::Vector3 world, int frames = 1) { MoveToScreen(ToScreen(world), frames); }
    void MoveToScreen(Engine::Vector2 screen, int frames = 1);
    // `frames` frames without pointer activity.
    void Hold(int frames);
    // Runs frames until at least `seconds` of real time have passed, without pointer activity.
    void HoldSeconds(float seconds);
    // One frame: the button goes up where the pointer is.
    void Release();
    // One frame: down and up there.
    void Tap(Engine::Vector3 world);
    // Press at `from`, move to `to` over moveFrames, hold there for
    // settleFrames, release: a whole drag.
    void Drag(Engine::Vector3 from, Engine::Vector3 to, int moveFrames = 12, int settleFrames = 40);

    float FrameDelta() const { return _frame; }
    void SetFrameDelta(float frameDelta) { _frame = frameDelta; }

private:
    void RunQueued();

    Engine::Application* _app;
    float _frame;
};

}  // namespace TestSupport
