// Decides which pairs of world entries the library looks at: the kinds of their bodies and the layer matrix.
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {

// The broad phase asks this filter about each pair of entries whose bounds meet. Both sides are
// boiled down to a body, a trigger flag and an empty flag; the refusals run first, then the kinds
// of body decide. An entry made for a body takes the layer of the body's object, whatever layers
// its colliders' objects have.
int LayerOf(const PhysicsRef& ref) {
    if (ref.Body && ref.Body->Owner) return ref.Body->Owner->Object().Layer();
    if (ref.Collider && ref.Collider->Owner) return ref.Collider->Owner->Object().Layer();
    return 0;
}

PairFilter::Side PairFilter::Describe(const PhysicsRef& ref) {
    Side s;
    if (ref.Body) {
        s.Body = ref.Body;
        s.Empty = !ref.Body->HasShape;
    } else if (ref.Collider) {
        s.Body = ref.Collider->Body;
        s.Trigger = ref.Collider->Trigger;
    } else {
        s.Empty = true;
    }
    return s;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    const PhysicsRef* r0 = RefOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const PhysicsRef* r1 = RefOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    if (!r0 || !r1) return false;
    Side a = Describe(*r0), b = Describe(*r1);
    if (a.Empty || b.Empty) return false;
    // A trigger belonging to a body never meets that body's own solids.
    if (a.Body && a.Body == b.Body) return false;
    if (Layers && Layers->Ignores(LayerOf(*r0), LayerOf(*r1))) return false;
    bool aMoving = a.Body && !a.Body->Kinematic;
    bool bMoving = b.Body && !b.Body->Kinematic;
    if (aMoving || bMoving) return true;
    // No side is moving here: a kinematic body passes with a static trigger, two static triggers
    // do not.
    return (a.Trigger || b.Trigger) && (a.Body || b.Body);
}

}  // namespace Engine
