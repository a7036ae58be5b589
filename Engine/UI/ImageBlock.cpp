/*
 * Turns a signed fill angle into a share of a turn: -90 gives 0.25, while 540 and infinity give 1.
 */
#include "Engine/UI/ImageBlock.h"

#include <cmath>

namespace Engine {

float RadialFill::FillAmount() const {
    if (!std::isfinite(FillAngle)) return std::isnan(FillAngle) ? 0.0f : 1.0f;
    const float amount = std::fabs(FillAngle) / 360.0f;
    return amount > 1.0f ? 1.0f : amount;
}

}  // namespace Engine
