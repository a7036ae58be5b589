#pragma once
#include <cstdint>

#include "Engine/Math/Vector3.h"

namespace Engine {

// How AddForce / AddTorque read their vector.
enum class ForceMode {
    Force,           // newtons, spread over the next step (mass counts)
    Acceleration,    // units per second squared, spread over the next step (mass ignored)
    Impulse,         // newton-seconds, at once (mass counts)
    VelocityChange,  // units per second, at once (mass ignored)
};

// How a rigid body meets what it moves into. The continuous modes sweep the
// body's core sphere between steps so fast bodies do not tunnel, and sweep
// its own shapes against static solids before each step, so a fast body
// stops at a wall's surface instead of sinking into it.
enum class CollisionDetectionMode {
    Discrete,
    Continuous,
    ContinuousDynamic,
    ContinuousSpeculative,
};

// Which pairs of object layers (0..31) never meet: no contact, no trigger,
// and a fast body's sweep passes through. Symmetric; every pair meets at first.
// A change counts for pairs that come close after it.
struct LayerCollisionMatrix {
    static constexpr int LAYERS = 32;
    static constexpr const char* BAD_LAYER_ERROR = "Physics: a layer is a number from 0 to 31";

    std::uint32_t Ignore[LAYERS] = {};

    bool Ignores(int a, int b) const {
        if (a < 0 || a >= LAYERS || b < 0 || b >= LAYERS) return false;
        return ((Ignore[a] >> static_cast<std::uint32_t>(b)) & 1u) != 0;
    }
    void Set(int a, int b, bool ignore) {
        if (a < 0 || a >= LAYERS || b < 0 || b >= LAYERS) return;
        const std::uint32_t ab = 1u << static_cast<std::uint32_t>(b), ba = 1u << static_cast<std::uint32_t>(a);
        Ignore[a] = ignore ? (Ignore[a] | ab) : (Ignore[a] & ~ab);
        Ignore[b] = ignore ? (Ignore[b] | ba) : (Ignore[b] & ~ba);
    }
};

// Whether a query sees trigger colliders.
enum class QueryTriggerMode {
    UseGlobal,  // Physics::QueriesHitTriggers() decides (true unless changed)
    Ignore,
    Collide,
};

// Frozen axes of a rigid body, in world axes. Combine with |.
enum class RigidBodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};

constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidBodyConstraints operator&(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
// True when every axis of `what` is frozen in `set`.
constexpr bool HasConstraint(RigidBodyConstraints set, RigidBodyConstraints what) {
    return (static_cast<int>(set) & static_cast<int>(what)) == static_cast<int>(what);
}

// One point of a contact between two colliders, seen from one of them.
struct ContactPoint {
    Vector3 Point;         // world point midway between the two surfaces
    Vector3 Normal;        // unit normal pointing from the other collider toward this one
    float Separation = 0;  // distance between the surfaces; negative while they overlap
};

// The numbers every physics world runs with. The bare-library benchmark uses
// the same ones so the two halves of that comparison stay alike.
namespace PhysicsSettings {
constexpr float GRAVITY_Y = -9.81f;
constexpr int SOLVER_ITERATIONS = 10;
constexpr float FRICTION = 0.6f;
constexpr float RESTITUTION = 0.0f;
constexpr float LINEAR_SLEEP_THRESHOLD = 0.1f;   // units per second
constexpr float ANGULAR_SLEEP_THRESHOLD = 0.1f;  // radians per second
constexpr float DEFAULT_MASS = 1.0f;
constexpr float DEFAULT_DRAG = 0.0f;
constexpr float DEFAULT_ANGULAR_DRAG = 0.05f;
// Queries reach no further than this; longer (or endless) distances are cut here.
constexpr float MAX_QUERY_DISTANCE = 100000.0f;
}  // namespace PhysicsSettings

}  // namespace Engine
