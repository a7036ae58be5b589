#pragma once
#include "Engine/Core/Component.h"

namespace Utilities {

// Pins its object's world height each frame.
class TransformPositionLocker : public Engine::Component {
public:
    bool LockYPos = false;
    float TargetYPos = 0.0f;

protected:
    void OnFrame() override;
};

}  // namespace Utilities
