/*
 * Queues pointer actions on ScriptedPointer, with world points first projected to the screen, then
 * steps the application by _frame until no queued frames remain; holding steps it with nothing
 * queued.
 */
#include "Support/PointerDriver.h"

#include <cmath>

#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Render/Camera.h"

namespace TestSupport {

Engine::Vector2 PointerDriver::ToScreen(Engine::Vector3 world) {
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return {};
    const Engine::Vector3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
}

void PointerDriver::RunQueued() {
    while (Engine::ScriptedPointer::PendingFrames() > 0) _app->Frame(_frame);
}

void PointerDriver::PressScreen(Engine::Vector2 screen) {
    Engine::ScriptedPointer::Press(screen);
    RunQueued();
}

void PointerDriver::MoveToScreen(Engine::Vector2 screen, int frames) {
    // A count below one is taken as one, so the move still gets a frame to happen in.
    Engine::ScriptedPointer::DragTo(screen, frames < 1 ? 1 : frames);
    RunQueued();
}

void PointerDriver::Hold(int frames) {
    for (int i = 0; i < frames; ++i) _app->Frame(_frame);
}

void PointerDriver::HoldSeconds(float seconds) {
    // Half a second at 1/60 gives 30 frames: taking off 1e-4 before rounding up keeps a quotient a
    // hair above 30 from becoming 31.
    const int frames = Engine::Math::CheckedToInt(std::ceil(seconds / _frame - 1e-4f));
    Hold(frames);
}

void PointerDriver::Release() {
    Engine::ScriptedPointer::Release();
    RunQueued();
}

void PointerDriver::Tap(Engine::Vector3 world) {
    Engine::ScriptedPointer::Tap(ToScreen(world));
    RunQueued();
}

void PointerDriver::Drag(Engine::Vector3 from, Engine::Vector3 to, int moveFrames, int settleFrames) {
    Press(from);
    MoveTo(to, moveFrames);
    Hold(settleFrames);
    Release();
}

}  // namespace TestSupport
