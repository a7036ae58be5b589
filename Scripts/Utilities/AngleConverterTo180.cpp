#include "Scripts/Utilities/AngleConverterTo180.h"

#include <cmath>

namespace Utilities {

float AngleConverterTo180::ConvertToAngle180(float angle) {
    if (!std::isfinite(angle)) return angle;
    // One remainder instead of repeated subtraction: the same result, in
    // constant time and without the rounding drift of many subtractions.
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

}  // namespace Utilities
