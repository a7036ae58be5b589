#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/UiBlock.h"

namespace Vostrel::Scripts::Utilities {

// An on-screen hand that follows the pointer: each frame CursorParent is
// placed at the pointer's viewport point (as percentages of its parent) and
// CursorImage shows Tapped while the primary button is held, else Default.
class CursorHand : public Engine::Component {
public:
    Engine::Handle<Engine::ImageBlock> CursorImage;
    Engine::Handle<Engine::Sprite> Default;
    Engine::Handle<Engine::Sprite> Tapped;
    Engine::Handle<Engine::UiBlock> CursorParent;

protected:
    // The UI camera: the main camera's first stacked camera, else the main camera.
    void OnCreate() override;
    void OnFrame() override;

private:
    Engine::Handle<Engine::Camera> _uiCamera;
};

}  // namespace Vostrel::Scripts::Utilities
