#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/Camera.h"

namespace Vostrel::Scripts::Utilities {

// A billboard: each frame its world rotation is the main camera's turned by
// -1 degree about its own vertical axis. The camera is taken before the first
// frame; without one (or once it is gone) the billboard is left as it is.
class LookAtCamera : public Engine::Component {
protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    Engine::Handle<Engine::Camera> _mainCamera;
};

}  // namespace Vostrel::Scripts::Utilities
