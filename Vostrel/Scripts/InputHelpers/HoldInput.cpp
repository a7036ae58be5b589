/*
 * Polls the pointer each frame and forwards its state to one of three callback lists.
 */
#include "Vostrel/Scripts/InputHelpers/HoldInput.h"

#include "Engine/Input/Input.h"

namespace Vostrel::Scripts::InputHelpers {

void HoldInput::SetDetectionActive(bool isActive) {
    _isActive = isActive;
    // Invoked even if no hold had begun, so listeners must accept an end without a start.
    if (!isActive) OnHoldEnd.Invoke();
}

void HoldInput::OnFrame() {
    if (!_isActive) return;
    const Engine::PointerState& pointer = Engine::Input::Pointer();
    if (pointer.Pressed) {
        OnHoldStart.Invoke();
    } else if (pointer.Held) {
        OnHold.Invoke();
    } else if (pointer.Released) {
        OnHoldEnd.Invoke();
    }
}

}  // namespace Vostrel::Scripts::InputHelpers
