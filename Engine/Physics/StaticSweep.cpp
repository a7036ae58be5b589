// Sweeps bodies in a continuous mode against static solids before each step, so a fast body stops at a wall.
#include <cmath>

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {
namespace {

// A swept body is let this far into the static collider its sweep meets, so
// the step's contact takes over from there (and the pair begins as usual).
constexpr float SWEEP_ALLOWANCE = 0.01f;
// Motions shorter than this per step are left to the step's own contacts.
constexpr float SWEEP_MIN_MOTION = 0.02f;
// A hit whose normal faces the motion less than this (a graze) does not hold the body back.
constexpr float SWEEP_MIN_FACING = 0.05f;

// The nearest static solid a swept shape meets head-on (facing its motion),
// past the layers the swept body's layer ignores.
struct StaticSweep final : btCollisionWorld::ClosestConvexResultCallback {
    btVector3 Direction;
    const LayerCollisionMatrix* Layers = nullptr;
    int Layer = 0;
    StaticSweep(const btVector3& from, const btVector3& to, const LayerCollisionMatrix* layers, int layer)
        : ClosestConvexResultCallback(from, to), Direction((to - from).normalized()), Layers(layers), Layer(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!o || !o->isStaticObject() || !o->hasContactResponse()) return false;
        const PhysicsRef* ref = RefOf(o);
        return !(Layers && ref && Layers->Ignores(Layer, LayerOf(*ref)));
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? hit.m_hitNormalLocal
                                         : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
        if (n.dot(Direction) > -SWEEP_MIN_FACING) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
    }
};

}  // namespace

// The library's own sweep for fast bodies moves a small sphere at the
// centre, which meets a wall only once the centre is that close to it: a
// body long along its motion has sunk most of its length into the wall
// by then, too deep for the contact to push it back out the way it came
// (the shallowest way out may even be along a frozen axis), and driven
// on it creeps through. So a body in a continuous mode whose motion this
// step is long enough first sweeps its own shapes from where it is to
// where its velocity (with gravity and the forces of this step) takes
// it, and when they meet a static solid head-on, the velocity toward it
// is cut to what reaches the surface (and SWEEP_ALLOWANCE beyond, so the
// step's contact takes over). The motion along the surface is kept.
void PhysicsWorld::Impl::SweepAgainstStatics(float step) {
    for (BodyRecord* rec : SweptBodies) {
        BodyRecord& b = *rec;
        btRigidBody& body = *b.Body;
        if (!b.InWorld || b.Kinematic || !b.HasShape || !body.isActive()) continue;
        const btVector3& factor = body.getLinearFactor();
        btVector3 accel = body.getGravity() + body.getTotalForce() * body.getInvMass();
        btVector3 velocity = body.getLinearVelocity();
        btVector3 predicted = (velocity + accel * step) * factor;
        btVector3 motion = predicted * step;
        if (!(motion.length2() > SWEEP_MIN_MOTION * SWEEP_MIN_MOTION) || !std::isfinite(motion.length2())) continue;
        btScalar fraction = 1;
        btVector3 normal(0, 0, 0);
        SweepShape(body.getCollisionShape(), body.getWorldTransform(), motion, b.Owner->Object().Layer(), fraction,
                   normal);
        if (!(fraction < 1)) continue;
        btScalar approach = -predicted.dot(normal);  // speed toward the surface
        btScalar allowed = (fraction * -motion.dot(normal) + SWEEP_ALLOWANCE) / step;
        if (!(approach > allowed)) continue;
        // Take the excess off along the normal, as far as the free axes allow;
        // where they hardly allow it, slow the whole motion instead.
        btScalar excess = approach - allowed;
        btVector3 along = normal * factor;
        btScalar reach = along.dot(normal);
        btVector3 change = reach > btScalar(0.1) ? along * (excess / reach) : predicted * (-excess / approach);
        body.setLinearVelocity(velocity + change);
    }
}

// Sweeps a body's convex shape (or each convex part of its compound) by
// `motion`, keeping the earliest head-on hit.
void PhysicsWorld::Impl::SweepShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& motion, int layer,
                btScalar& fraction, btVector3& normal) const {
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            SweepShape(compound->getChildShape(i), pose * compound->getChildTransform(i), motion, layer, fraction,
                       normal);
        return;
    }
    if (!shape->isConvex()) return;
    btTransform to = pose;
    to.setOrigin(pose.getOrigin() + motion);
    StaticSweep sweep(pose.getOrigin(), to.getOrigin(), &Layers, layer);
    World->convexSweepTest(static_cast<const btConvexShape*>(shape), pose, to, sweep);
    if (sweep.hasHit() && sweep.m_closestHitFraction < fraction) {
        fraction = sweep.m_closestHitFraction;
        normal = sweep.m_hitNormalWorld.normalized();
    }
}

}  // namespace Engine
