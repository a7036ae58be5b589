// Puts bodies and colliders together in the library's world: where each collider belongs, each body's shape, mass and settings, and the colliders' own objects.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {
namespace {

// A mass of zero makes the library treat a body as immovable, so a dynamic body's mass is held at
// or above this small positive value.
constexpr float MIN_MASS = 1e-7f;

// The limit is on squared length, so origins may differ by up to 1e-6 units. A quaternion and its
// negation are the same rotation, hence the absolute value of the dot product.
bool NearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

}  // namespace

// The body of the nearest transform, the collider's own or an ancestor's,
// that carries one of this world's bodies. Every body's transform is watched
// by its entry, so only watched transforms need a look.
BodyRecord* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        const Transform::Watcher* watcher = t->GetWatcher();
        // The owner test has to come before the cast: a watcher belonging to something else is not
        // a TransformEntry. An entry without a body does not end the climb either.
        if (!watcher || watcher->Owner() != this) continue;
        const auto* entry = static_cast<const TransformEntry*>(watcher);
        if (entry->Body) return entry->Body;
    }
    // Null means the collider stands alone, and Attach then gives it a static object.
    return nullptr;
}

// Takes a body out of the library's world and off every shape it used.
void PhysicsWorld::Impl::Unbuild(BodyRecord& b) {
    // The body leaves the world while it still has its old shape, so that the pairs and contacts
    // made with that shape go with it.
    if (b.InWorld) {
        World->removeRigidBody(b.Body.get());
        b.InWorld = false;
    }
    // The empty shape is set before the compound is freed, so the body never points at a destroyed
    // shape. From here until Rebuild the body stays out of the world with ShapeDirty set.
    b.Body->setCollisionShape(b.Empty.get());
    b.Compound.reset();
    b.ShapeDirty = true;
    QueueCheck(b);
}

btTransform PhysicsWorld::Impl::LocalPose(const BodyRecord& b, const ColliderRecord& r) const {
    const Collider& c = *r.Owner;
    // On the body's own object the offset is just the scaled centre: centre (0, 1, 0) at scale 2
    // gives (0, 2, 0). This skips the rounding of an inverse and a product.
    if (&c.Object() == &b.Owner->Object()) {
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(Vector3::Scale(LocalCenter(c), c.GetTransform().LossyScale())));
    }
    // The collider's world pose seen from the body: without rotation, a body at x = 5 and a
    // collider at x = 7 give a local x of 2.
    return BodyPose(*b.Owner).inverse() * ColliderPose(c);
}

// Reads HasShape and the body's current collision shape, so both must be set before the call, as
// Rebuild does.
void PhysicsWorld::Impl::ApplyMass(BodyRecord& b) {
    RigidBody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
    b.Kinematic = rb.IsKinematic();
    if (b.Kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Zero mass means that contacts and forces cannot push the body, and with deactivation
        // disabled it does not fall asleep between moves made from outside.
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        float mass = rb.Mass();
        // Written as a negated comparison so that a NaN mass also ends up at the minimum.
        if (!(mass >= MIN_MASS)) mass = MIN_MASS;
        btVector3 inertia(0, 0, 0);
        if (b.HasShape) {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        } else {
            // The inertia of a solid cube with side 1, m * (1 + 1) / 12; mass 3 gives 0.5 per
            // axis. The body can then still turn without a collider.
            inertia.setValue(mass / 6, mass / 6, mass / 6);
        }
        body.setMassProps(mass, inertia);
        // The plain setter does not leave DISABLE_DEACTIVATION, so the state is forced; otherwise
        // a body that was once kinematic could never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
    RigidBody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
    // The flag keeps the world from writing its own gravity into the body when the body is added
    // or the world's gravity changes.
    if (rb.UseGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(Gravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    RigidBodyConstraints k = rb.Constraints();
    auto free = [k](RigidBodyConstraints axis) { return HasConstraint(k, axis) ? btScalar(0) : btScalar(1); };
    btVector3 lin(free(RigidBodyConstraints::FreezePositionX), free(RigidBodyConstraints::FreezePositionY),
                  free(RigidBodyConstraints::FreezePositionZ));
    btVector3 ang(free(RigidBodyConstraints::FreezeRotationX), free(RigidBodyConstraints::FreezeRotationY),
                  free(RigidBodyConstraints::FreezeRotationZ));
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    // The factors act on later velocity changes, so speed already present on a newly frozen axis
    // is removed here: (3, 2, 0) with FreezePositionY becomes (3, 0, 0).
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    bool continuous = rb.CollisionDetection() != CollisionDetectionMode::Discrete && b.HasShape;
    if (continuous) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * btScalar(0.5);
        // Half sizes (0.5, 0.1, 2) give a threshold of 0.1 and a sphere radius of 0.05, so steps
        // shorter than the thinnest half size are not swept. The lower bound matters because a
        // threshold of 0 turns sweeping off.
        btScalar smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), btScalar(MIN_EXTENT));
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * btScalar(0.5));
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    // SweptBodies stays sorted by Seq, and the Swept flag keeps a body from being entered twice
    // when settings are applied again.
    if (continuous && !b.Swept) {
        auto at = std::lower_bound(SweptBodies.begin(), SweptBodies.end(), &b,
                                   [](const BodyRecord* x, const BodyRecord* y) { return x->Seq < y->Seq; });
        SweptBodies.insert(at, &b);
        b.Swept = true;
    } else if (!continuous && b.Swept) {
        Drop(SweptBodies, &b);
        b.Swept = false;
    }
    b.DampingStep = -1;  // recomputed at the next step
    QueueDamping(b);
}

void PhysicsWorld::Impl::Rebuild(BodyRecord& b) {
    Unbuild(b);
    // The trigger objects leave the world too; the loop at the end puts them back at the new pose.
    for (ColliderRecord* t : b.Triggers) {
        if (t->ObjectInWorld) {
            World->removeCollisionObject(t->Object.get());
            t->ObjectInWorld = false;
        }
    }
    btCollisionShape* shape = b.Empty.get();
    b.HasShape = !b.Solids.empty();
    // Children are added to the compound in this same order, so the index is also the child index
    // UpdatePose uses.
    for (std::size_t i = 0; i < b.Solids.size(); ++i) b.Solids[i]->ChildIndex = static_cast<int>(i);
    // A single collider centred on the body's own object needs no offset, so its shape is used
    // directly and no compound is made.
    if (b.Solids.size() == 1 && b.Solids[0]->LocalIdentity) {
        shape = b.Solids[0]->Shape.get();
    } else if (!b.Solids.empty()) {
        b.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.Solids.size()));
        for (ColliderRecord* s : b.Solids) b.Compound->addChildShape(LocalPose(b, *s), s->Shape.get());
        b.Compound->setUserPointer(&b.Ref);
        shape = b.Compound.get();
    }
    btRigidBody& body = *b.Body;
    // Read before ApplyMass overwrites it. Velocity from one mode must not carry over into the
    // other.
    bool wasKinematic = b.Kinematic;
    body.setCollisionShape(shape);
    ApplyMass(b);
    if (wasKinematic != b.Kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    btTransform pose = BodyPose(*b.Owner);
    body.setWorldTransform(pose);
    // The library derives a kinematic body's velocity from the gap between these two transforms,
    // so a stale one would turn a placement into a burst of speed.
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    // Adding comes after ApplyMass, since the library picks the collision group from the static
    // and kinematic flags, and before ApplySettings, since adding may write the world's gravity
    // into the body.
    World->addRigidBody(&body);
    b.InWorld = true;
    ApplySettings(b);
    if (!b.Kinematic) body.activate(true);
    b.ShapeDirty = false;
    b.SyncedVersion = b.Owner->GetTransform().Version();
    for (ColliderRecord* t : b.Triggers) PlaceOwnObject(*t);
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& r) {
    if (!r.Object) return;
    btCollisionObject& o = *r.Object;
    o.setWorldTransform(ColliderPose(*r.Owner));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // The first placement adds the object; later ones just refresh its bounds, so its broadphase
    // entry and existing pairs survive.
    if (!r.ObjectInWorld) {
        World->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        r.ObjectInWorld = true;
    } else {
        World->updateSingleAabb(&o);
    }
}

void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
    if (r.Body) {
        BodyRecord& b = *r.Body;
        // The body's compound may point at this collider's shape, so losing a solid takes the
        // whole body apart, while losing a trigger leaves its shape alone.
        if (r.InSolids) {
            Drop(b.Solids, &r);
            Unbuild(b);
        }
        Drop(b.Triggers, &r);
        Drop(b.Members, &r);
    }
    r.InSolids = false;
    r.ChildIndex = -1;
    if (r.Object) {
        // The world keeps a plain pointer to the object, so it must be removed there before it is
        // destroyed.
        if (r.ObjectInWorld) World->removeCollisionObject(r.Object.get());
        r.Object.reset();
        r.ObjectInWorld = false;
    }
    r.Body = nullptr;
}

// Expects a record that Detach has cleared. A solid on a body joins the body's shape; a trigger,
// or a collider without a body, gets its own collision object.
void PhysicsWorld::Impl::Attach(ColliderRecord& r, BodyRecord* body, bool trigger) {
    r.Body = body;
    r.Trigger = trigger;
    if (body) body->Members.push_back(&r);
    if (!r.Shape) return;
    if (body && !trigger) {
        // Ordering by Seq makes the compound's child order independent of the order in which
        // colliders were attached.
        auto it = std::lower_bound(body->Solids.begin(), body->Solids.end(), &r,
                                   [](const ColliderRecord* a, const ColliderRecord* b) { return a->Seq < b->Seq; });
        body->Solids.insert(it, &r);
        r.InSolids = true;
        r.LocalIdentity = &r.Owner->Object() == &body->Owner->Object() && LocalCenter(*r.Owner) == Vector3{};
        // A dirty body is already waiting for Rebuild, which will pick up the new solid.
        if (!body->ShapeDirty) Unbuild(*body);
        return;
    }
    r.Object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *r.Object;
    o.setCollisionShape(r.Shape.get());
    o.setUserPointer(&r.Ref);
    o.setFriction(PhysicsSettings::FRICTION);
    o.setRestitution(PhysicsSettings::RESTITUTION);
    int flags = 0;
    // A trigger on a body moves with it, so it is kinematic and kept awake; a collider without a
    // body is static and asleep.
    if (body) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        o.forceActivationState(DISABLE_DEACTIVATION);
        body->Triggers.push_back(&r);
    } else {
        flags |= btCollisionObject::CF_STATIC_OBJECT;
        o.forceActivationState(ISLAND_SLEEPING);
    }
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // While the body is out of the world its triggers wait; Rebuild places them once the body is
    // back.
    if (!body || body->InWorld) PlaceOwnObject(r);
}

void PhysicsWorld::Impl::UpdatePose(ColliderRecord& r) {
    if (r.InSolids) {
        BodyRecord& b = *r.Body;
        // Nothing to update when the shape has no offset of its own, or when a pending Rebuild
        // will compute every child pose anyway.
        if (r.LocalIdentity || b.ShapeDirty || !b.Compound || r.ChildIndex < 0) return;
        btTransform local = LocalPose(b, r);
        // A moving body changes its child colliders' transforms too, yet their local poses stay
        // the same; this test avoids recomputing the compound's bounds each time.
        if (!NearlySame(local, b.Compound->getChildTransform(r.ChildIndex))) {
            b.Compound->updateChildTransform(r.ChildIndex, local, true);
            if (b.InWorld) World->updateSingleAabb(b.Body.get());
        }
    } else if (r.Object && r.ObjectInWorld) {
        PlaceOwnObject(r);
    }
}

// A static object whose shape changes size where it stands (a crash trigger
// stretched with the car's speed every frame) keeps a loose box in the
// broadphase, half its size again on every side, and the broadphase is told
// only when the shape outgrows it: the pairs the loose box lets through are
// decided by the shapes themselves, so nothing meets sooner.
void PhysicsWorld::Impl::LooseBounds(btCollisionObject& object) {
    btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    btVector3 lo, hi;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
    // The same margin the library adds when it computes an object's broadphase box itself.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    if (!proxy) return;
    const btVector3& looseLo = proxy->m_aabbMin;
    const btVector3& looseHi = proxy->m_aabbMax;
    if (lo.x() >= looseLo.x() && lo.y() >= looseLo.y() && lo.z() >= looseLo.z() && hi.x() <= looseHi.x() &&
        hi.y() <= looseHi.y() && hi.z() <= looseHi.z()) {
        return;
    }
    // Ignoring the margin, a span of -1..1 is stored as -2..2. Growth to -1.8..1.8 costs nothing,
    // while -2.5..2.5 is stored as -5..5. Shrinking leaves the box as it is.
    const btVector3 slack = (hi - lo) * btScalar(0.5);
    World->getBroadphase()->setAabb(proxy, lo - slack, hi + slack, World->getDispatcher());
}

// Where a collider belongs, its shape and its pose, brought up to date.
void PhysicsWorld::Impl::CheckCollider(ColliderRecord& r) {
    Collider& c = *r.Owner;
    std::uint64_t v = c.GetTransform().Version();
    bool moved = v != r.SyncedVersion;
    bool shapeChanged = !r.Built || c.ShapeVersion() != r.ShapeVersion;
    // World scale is built into the shape, so a move that also changes the scale, perhaps through
    // a parent, counts as a shape change.
    if (moved && !shapeChanged && c.WorldScale() != r.ShapeScale) shapeChanged = true;
    BodyRecord* want = FindBody(c);
    bool asHull = want && !want->Owner->IsKinematic() && c.Kind() == Collider::ShapeKind::TriangleMesh;
    // Switching the body between kinematic and dynamic changes the form a mesh needs, even though
    // the collider's own shape version is unchanged.
    if (r.Built && asHull != r.ShapeAsHull) shapeChanged = true;
    const bool stays = want == r.Body && c.IsTrigger() == r.Trigger;
    if (stays && shapeChanged && r.Built && r.Shape && r.Object && r.ObjectInWorld && !r.InSolids &&
        (c.Kind() == Collider::ShapeKind::Box || c.Kind() == Collider::ShapeKind::Sphere)) {
        // A box or sphere on its own object that only changed its size (a
        // crash trigger stretched with the car's speed every frame) keeps its
        // place in the world and its pairs: the new shape replaces the old one
        // in place instead of the object leaving and re-entering.
        if (c.Kind() == Collider::ShapeKind::Box) {
            // The same box object takes the new extents, as a fresh one would have them.
            r.ShapeVersion = c.ShapeVersion();
            r.ShapeScale = c.WorldScale();
            const Vector3 size = static_cast<BoxCollider&>(c).Size();  // kept positive by the collider
            // Size 2 at scale 3 gives a half extent of 3; the next line keeps flat boxes from
            // reaching zero thickness.
            Vector3 he{size.x * r.ShapeScale.x * 0.5f, size.y * r.ShapeScale.y * 0.5f, size.z * r.ShapeScale.z * 0.5f};
            he = {std::max(he.x, MIN_EXTENT), std::max(he.y, MIN_EXTENT), std::max(he.z, MIN_EXTENT)};
            // Assigning into the existing shape keeps the pointer held by the collision object
            // valid.
            static_cast<btBoxShape&>(*r.Shape) = btBoxShape(ToBt(he));
        } else {
            BuildShape(r, asHull);
            r.Object->setCollisionShape(r.Shape.get());
        }
        // The loose box is for colliders that stand still without a body; the others get exact
        // bounds at their current pose.
        if (moved || r.Body) {
            PlaceOwnObject(r);
        } else {
            LooseBounds(*r.Object);
        }
        r.SyncedVersion = v;
        return;
    }
    // The last condition catches a record with neither an object nor a place in a body, such as
    // one whose shape was missing at the last Attach.
    if (!stays || shapeChanged || (!r.Object && !r.InSolids)) {
        // Detach must run before BuildShape, while the body and the object can still be separated
        // from the old shape.
        Detach(r);
        if (shapeChanged) {
            // Warns on the change to a hull, not on later rebuilds of a shape that already is one.
            if (asHull && !r.ShapeAsHull)
                Log::Warning("MeshCollider: a triangle mesh on a moving rigid body is used as its convex hull", &c);
            BuildShape(r, asHull);
        }
        Attach(r, want, c.IsTrigger());
    } else if (moved) {
        UpdatePose(r);
    }
    r.SyncedVersion = v;
}

}  // namespace Engine
