#pragma once
#include <limits>
#include <optional>

#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Collider;
class Transform;

// Queries and settings of the running application's physics world.
// Queries see every collider in the world with its transform as it is now
// (transform writes since the last step, kinematic moves included, are taken
// in first). Layer masks have one bit per object layer (bit n = layer n).
// A ray or cast that starts inside a box or sphere does not see it.
class Physics {
public:
    static constexpr int ALL_LAYERS = -1;
    static constexpr int DEFAULT_RAYCAST_LAYERS = ALL_LAYERS;

    // Nearest hit along the ray within maxDistance, or nothing. A zero
    // direction, a distance that is not positive, or NaN input find nothing.
    static std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = ALL_LAYERS,
                                             QueryTriggerMode triggers = QueryTriggerMode::UseGlobal);
    static std::optional<RaycastHit> Raycast(const Ray& ray,
                                             float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = ALL_LAYERS,
                                             QueryTriggerMode triggers = QueryTriggerMode::UseGlobal);
    // As Raycast, but the caster's own colliders (those on `caster`'s object
    // or any of its descendants) are not seen: a ray sent out from a body
    // meets what lies around the body, never the body itself.
    static std::optional<RaycastHit> RaycastIgnoring(const Transform& caster, Vector3 origin, Vector3 direction,
                                                     float maxDistance = std::numeric_limits<float>::infinity(),
                                                     int layerMask = ALL_LAYERS,
                                                     QueryTriggerMode triggers = QueryTriggerMode::UseGlobal);

    // Colliders touching the sphere, nearest first (ties in the order the
    // colliders entered the world), written to buffer; returns how many,
    // never more than capacity (further colliders are not seen).
    static int OverlapSphereNonAlloc(Vector3 centre, float radius, Collider** buffer, int capacity,
                                     int layerMask = ALL_LAYERS,
                                     QueryTriggerMode triggers = QueryTriggerMode::UseGlobal);

    // Colliders met by a sphere moved from origin along direction for up to
    // maxDistance, nearest first, one hit each; returns how many, never more
    // than capacity. A collider the sphere touches at its start is reported
    // at distance 0, with the point nearest the origin and the normal
    // against the direction.
    static int SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* buffer, int capacity,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  int layerMask = ALL_LAYERS,
                                  QueryTriggerMode triggers = QueryTriggerMode::UseGlobal);

    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    // Whether queries in UseGlobal mode see triggers (true at every application start).
    // Objects of the two layers (0..31) no longer meet, or meet again: no
    // contacts and no triggers between them (queries are not affected). Per
    // application start every pair meets. A bad layer logs an error.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Takes transform writes into the world now (queries do this themselves).
    static void SyncTransforms();
};

}  // namespace Engine
