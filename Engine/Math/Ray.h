#pragma once
#include "Engine/Math/Vector3.h"

namespace Engine {

// A half line from Origin along Direction (kept at unit length; a zero
// direction stays zero).
struct Ray {
    Vector3 Origin;
    Vector3 Direction{0, 0, 1};

    constexpr Ray() = default;
    Ray(Vector3 origin, Vector3 direction) : Origin(origin), Direction(direction.Normalized()) {}

    constexpr Vector3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Engine
