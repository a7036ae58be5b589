/*
 * Draws a new angle for each marked axis and writes all three back together, so an unmarked axis
 * gets the value just read.
 */
#include "Vostrel/Scripts/Utilities/RandomRotation.h"

#include <cmath>

#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/MathUtil.h"

namespace Vostrel::Scripts::Utilities {

void RandomRotation::OnEnable() {
    if (RandomizeOnEnable) Randomize();
}

void RandomRotation::Randomize() {
    Engine::Vector3 e = GetTransform().EulerAngles();
    auto draw = [this](float& angle) {
        const float r = Engine::Random::Range(0.0f, 360.0f);
        // Tested before the division, which would otherwise divide by zero.
        if (Sensitivity == 0) {
            angle = 0.0f;
            return;
        }
        // Rounds down to whole steps: with Sensitivity 90, r = 200 gives floor(2.22) = 2 steps, so
        // 180 degrees.
        const long long steps = Engine::Math::CheckedToInt(std::floor(r / static_cast<float>(Sensitivity)));
        angle = static_cast<float>(static_cast<long long>(Sensitivity) * steps);
    };
    if (X) draw(e.x);
    if (Y) draw(e.y);
    if (Z) draw(e.z);
    GetTransform().SetEulerAngles(e);
}

}  // namespace Vostrel::Scripts::Utilities
