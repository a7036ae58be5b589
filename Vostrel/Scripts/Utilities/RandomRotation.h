#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Snaps its object's world rotation, on the marked Euler axes, to a random
// multiple of Sensitivity degrees (0 degrees when Sensitivity is 0).
class RandomRotation : public Engine::Component {
public:
    RandomRotation() = default;
    ~RandomRotation() override = default;

    bool X = false;
    bool Y = false;
    bool Z = false;
    bool RandomizeOnEnable = false;
    int Sensitivity = 90;

    void Randomize();

protected:
    void OnEnable() override;
};

}  // namespace Vostrel::Scripts::Utilities
