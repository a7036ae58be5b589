/*
 * Resolves lengths to finite pixel counts and prints them with their unit.
 */
#include "Engine/UI/Length.h"

#include <cmath>

namespace Engine {

float Length::Resolve(float whole) const {
    const float v = IsPercent() ? Value / 100.0f * whole : Value;
    // Checked after the percentage is applied, so a non-finite `whole` also gives 0 there; 30 % of
    // 200 gives 60.
    return std::isfinite(v) ? v : 0.0f;
}

std::ostream& operator<<(std::ostream& out, const Length& length) {
    return out << length.Value << (length.IsPercent() ? "%" : "px");
}

std::ostream& operator<<(std::ostream& out, const Length3& length) {
    return out << "(" << length.X << ", " << length.Y << ", " << length.Z << ")";
}

}  // namespace Engine
