/*
 * Holds the vector helpers that divide, each checking its divisor first.
 */
#include "Vostrel/Scripts/Extensions/Vector3Extensions.h"

#include "Engine/Math/MathUtil.h"

namespace Vostrel::Scripts::Extensions {

Engine::Vector3 Vector3Extensions::DirectionTo(Engine::Vector3 v, Engine::Vector3 target) {
    const Engine::Vector3 d = target - v;
    const float length = d.Magnitude();
    // (3, 0, 4) has length 5 and gives (0.6, 0, 0.8).
    if (length > 0.00001f) return d / length;
    return Engine::Vector3::Zero();
}

Engine::Vector2Int Vector3Extensions::ToGridPosition(Engine::Vector3 v, float gridSize) {
    if (gridSize == 0.0f) return Engine::Vector2Int::Zero();
    const float x = v.x / gridSize;
    const float z = v.z / gridSize;
    // With size 2, (3, 7, 5) gives 1.5 and 2.5, which both round to 2; y plays no part.
    return {Engine::Math::RoundToInt(x), Engine::Math::RoundToInt(z)};
}

}  // namespace Vostrel::Scripts::Extensions
