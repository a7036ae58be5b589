#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"

#include "Engine/Input/Input.h"
#include "Engine/Input/Screen.h"

namespace Vostrel::Scripts::InputHelpers {

void SwerveInput::OnFirstFrame() { _isActive = ActiveOnStart; }

void SwerveInput::OnFrame() {
    if (TargetUpdateType == UpdateType::PerFrame) Sample();
}

void SwerveInput::OnPhysicsStep() {
    if (TargetUpdateType == UpdateType::PerPhysicsStep) Sample();
}

void SwerveInput::OnAfterFrame() {
    if (TargetUpdateType == UpdateType::AfterFrame) Sample();
}

void SwerveInput::StartDetection() {
    _previousMousePos = Engine::Input::PointerPosition();
    _isActive = true;
}

void SwerveInput::StopDetection() {
    _isActive = false;
    _mousePosDelta = Engine::Vector2::Zero();
}

void SwerveInput::Sample() {
    if (!_isActive) return;
    const Engine::PointerState& pointer = Engine::Input::Pointer();
    const Engine::Vector2 p = pointer.Position;
    if (pointer.Pressed) {
        // The press keeps what was left over (zero after a release or a stop).
    } else if (pointer.Held) {
        const int width = Engine::Screen::Width();
        if (width > 0) {
            const float factor = REFERENCE_SCREEN_WIDTH / static_cast<float>(width);
            _mousePosDelta = (p - _previousMousePos) * factor;
        } else {
            _mousePosDelta = Engine::Vector2::Zero();
        }
    } else {
        // Released now, or no finger at all: a release that fell in a frame
        // without a sample of this kind must not leave the delta standing.
        _mousePosDelta = Engine::Vector2::Zero();
    }
    _previousMousePos = p;
    if (!OnSwerve.Empty()) OnSwerve.Invoke(_mousePosDelta);
}

}  // namespace Vostrel::Scripts::InputHelpers
