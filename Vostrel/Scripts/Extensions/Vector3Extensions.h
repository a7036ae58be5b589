#pragma once
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"
#include "Vostrel/Scripts/Extensions/VectorPlane.h"

namespace Vostrel::Scripts::Extensions {

// Pure functions on 3-D vectors; each returns a new value.
class Vector3Extensions {
public:
    static constexpr Engine::Vector3 WithX(Engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Engine::Vector3 WithY(Engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Engine::Vector3 WithZ(Engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Engine::Vector3 WithAddedX(Engine::Vector3 v, float x) { return {v.x + x, v.y, v.z}; }
    static constexpr Engine::Vector3 WithAddedY(Engine::Vector3 v, float y) { return {v.x, v.y + y, v.z}; }
    static constexpr Engine::Vector3 WithAddedZ(Engine::Vector3 v, float z) { return {v.x, v.y, v.z + z}; }

    // XY: (x, y); anything else is read as XZ: (x, z).
    static constexpr Engine::Vector2 ToVector2(Engine::Vector3 v, VectorPlane plane) {
        return plane == VectorPlane::XY ? Engine::Vector2{v.x, v.y} : Engine::Vector2{v.x, v.z};
    }

    // Unit vector from v to target; (0, 0, 0) when they are 0.00001 or less apart.
    static Engine::Vector3 DirectionTo(Engine::Vector3 v, Engine::Vector3 target);
    static constexpr Engine::Vector3 FromThisTo(Engine::Vector3 v, Engine::Vector3 target) { return target - v; }

    // (x / gridSize, z / gridSize), each rounded to the nearest integer with an
    // exact half going to the even neighbour. A grid size of 0 gives (0, 0).
    static Engine::Vector2Int ToGridPosition(Engine::Vector3 v, float gridSize);
};

}  // namespace Vostrel::Scripts::Extensions
