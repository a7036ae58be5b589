/*
 * Moves a UI block to the pointer and picks its image from the pointer's held state, once a frame.
 * The camera looked up at creation converts screen to viewport coordinates; when it is missing or
 * gone, a division by the screen size takes its place.
 */
#include "Vostrel/Scripts/Utilities/CursorHand.h"

#include "Engine/Input/Input.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/Length.h"

namespace Vostrel::Scripts::Utilities {

void CursorHand::OnCreate() {
    if (Engine::Camera* main = Engine::Camera::Main()) _uiCamera = main->UiCamera();
}

void CursorHand::OnFrame() {
    const Engine::Vector2 pointer = Engine::Input::PointerPosition();
    Engine::Vector2 viewport;
    if (const Engine::Camera* cam = _uiCamera.Get()) {
        const Engine::Vector3 v = cam->ScreenToViewportPoint({pointer.x, pointer.y, 0});
        viewport = {v.x, v.y};
    } else if (Engine::Screen::Width() > 0 && Engine::Screen::Height() > 0) {
        // A pointer at x = 480 on a screen 1920 wide gives 0.25, which is placed below as 25
        // percent.
        viewport = {pointer.x / static_cast<float>(Engine::Screen::Width()),
                    pointer.y / static_cast<float>(Engine::Screen::Height())};
    }
    if (Engine::UiBlock* parent = CursorParent.Get()) {
        parent->SetPosition(Engine::Length3::Percent(viewport.x * 100.0f, viewport.y * 100.0f, 0));
    }
    if (Engine::ImageBlock* image = CursorImage.Get()) {
        image->SetSprite(Engine::Input::PointerHeld() ? Tapped.Get() : Default.Get());
    }
}

}  // namespace Vostrel::Scripts::Utilities
