#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// Turns its scene object every frame by DegreesPerSecond (Euler degrees, game
// time), about the world axes when WorldSpace is set, else about the object's
// own axes.
class Spinner : public Component {
public:
    Vector3 DegreesPerSecond;
    bool WorldSpace = false;

    void Set(Vector3 degreesPerSecond, bool worldSpace) {
        DegreesPerSecond = degreesPerSecond;
        WorldSpace = worldSpace;
    }

protected:
    void OnFrame() override;
};

}  // namespace Engine
