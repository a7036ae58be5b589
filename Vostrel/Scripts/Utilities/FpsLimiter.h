#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Sets the engine's target frame rate to TargetFps at creation.
class FpsLimiter : public Engine::Component {
public:
    int TargetFps = 60;

protected:
    void OnCreate() override;
};

}  // namespace Vostrel::Scripts::Utilities
