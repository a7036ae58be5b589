/*
 * Forwards static queries and settings to the physics world that is current at the time of the
 * call. It keeps no state of its own: gravity, ignored layer pairs and the trigger default are
 * written to that world and read back from it. Arguments go through as given, and results come
 * back as the world returns them.
 */
#include "Engine/Physics/Physics.h"

#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

std::optional<RaycastHit> Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                           QueryTriggerMode triggers) {
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           QueryTriggerMode triggers) {
    // A ray built from a zero direction still has a zero one here and so finds nothing.
    return PhysicsWorld::Current().Raycast(ray.Origin, ray.Direction, maxDistance, layerMask, triggers);
}

std::optional<RaycastHit> Physics::RaycastIgnoring(const Transform& caster, Vector3 origin, Vector3 direction,
                                                   float maxDistance, int layerMask, QueryTriggerMode triggers) {
    // The caster travels as an extra last argument; the plain raycasts leave it out, so they skip
    // no collider on its account.
    return PhysicsWorld::Current().Raycast(origin, direction, maxDistance, layerMask, triggers, &caster);
}

int Physics::OverlapSphereNonAlloc(Vector3 centre, float radius, Collider** buffer, int capacity, int layerMask,
                                   QueryTriggerMode triggers) {
    // The buffer is the caller's and needs room for capacity pointers; read only as many entries
    // as the returned count.
    return PhysicsWorld::Current().OverlapSphere(centre, radius, buffer, capacity, layerMask, triggers);
}

int Physics::SphereCastNonAlloc(Vector3 origin, float radius, Vector3 direction, RaycastHit* buffer, int capacity,
                                float maxDistance, int layerMask, QueryTriggerMode triggers) {
    return PhysicsWorld::Current().SphereCast(origin, radius, direction, buffer, capacity, maxDistance, layerMask,
                                              triggers);
}

Vector3 Physics::Gravity() { return PhysicsWorld::Current().Gravity(); }
void Physics::SetGravity(Vector3 gravity) { PhysicsWorld::Current().SetGravity(gravity); }
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsWorld::Current().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsWorld::Current().GetIgnoreLayerCollision(layer1, layer2);
}
bool Physics::QueriesHitTriggers() { return PhysicsWorld::Current().QueriesHitTriggers(); }
// Matters only to queries made with UseGlobal, the default mode.
void Physics::SetQueriesHitTriggers(bool hit) { PhysicsWorld::Current().SetQueriesHitTriggers(hit); }
void Physics::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

}  // namespace Engine
