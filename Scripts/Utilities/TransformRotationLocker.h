#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"

namespace Utilities {

// Pins its object's world rotation each frame to the given Euler angles (degrees).
class TransformRotationLocker : public Engine::Component {
public:
    Engine::Vector3 TargetWorldAngle;

protected:
    void OnFrame() override;
};

}  // namespace Utilities
