#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Quaternion.h"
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

private:
    // The turn of the last step, kept while the step stays the same (a fixed
    // frame time gives the same step every frame).
    Vector3 _lastStep;
    Quaternion _lastTurn;
};

}  // namespace Engine
