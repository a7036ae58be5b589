// Takes transform writes into the physics world and its results back out: watched transforms, bodies and colliders placed in the library's world, moves, drag, write-back.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {
namespace {

constexpr float MIN_MASS = 1e-7f;

btTransform BodyPose(const RigidBody& b) {
    const Transform& t = b.GetTransform();
    return ToBt(t.Position(), t.Rotation());
}

bool NearlySame(const btTransform& a, const btTransform& b) {
    if ((a.getOrigin() - b.getOrigin()).length2() > 1e-12f) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    return std::fabs(std::fabs(qa.dot(qb)) - 1.0f) < 1e-7f;
}

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

void TransformEntry::TransformChanged(Transform&) {
    if (Queued) return;
    Queued = true;
    World->DirtyEntries.push_back(this);
}

TransformEntry& PhysicsWorld::Impl::Watch(Transform& t) {
    auto it = EntryOf.find(&t);
    if (it != EntryOf.end()) return *it->second;
    auto* e = new TransformEntry;
    e->World = this;
    e->Target = &t;
    t.SetWatcher(e);
    EntryOf.emplace(&t, e);
    return *e;
}

void PhysicsWorld::Impl::Unwatch(TransformEntry& e) {
    if (e.Body || !e.Colliders.empty()) return;
    e.Target->SetWatcher(nullptr);
    EntryOf.erase(e.Target);
    if (e.Queued) {
        e.Dead = true;  // the dirty list frees it
    } else {
        delete &e;
    }
}

void PhysicsWorld::Impl::QueueCheck(ColliderRecord& r) {
    if (r.CheckQueued) return;
    r.CheckQueued = true;
    ColliderChecks.push_back(&r);
}

void PhysicsWorld::Impl::QueueCheck(BodyRecord& b) {
    if (b.CheckQueued) return;
    b.CheckQueued = true;
    BodyChecks.push_back(&b);
}

void PhysicsWorld::Impl::QueueDamping(BodyRecord& b) {
    if (b.DampingQueued) return;
    b.DampingQueued = true;
    PendingDamping.push_back(&b);
}

void PhysicsWorld::Impl::QueueMove(BodyRecord& b) {
    if (b.MoveQueued) return;
    b.MoveQueued = true;
    PendingMoves.push_back(&b);
}

// Takes a record out of every list it waits in, before it is freed.
void PhysicsWorld::Impl::Forget(ColliderRecord& r) {
    if (r.CheckQueued) Drop(ColliderChecks, &r);
    if (r.Entry) {
        Drop(r.Entry->Colliders, &r);
        TransformEntry* e = r.Entry;
        r.Entry = nullptr;
        Unwatch(*e);
    }
}

void PhysicsWorld::Impl::Forget(BodyRecord& b) {
    if (b.CheckQueued) Drop(BodyChecks, &b);
    if (b.MoveQueued) Drop(PendingMoves, &b);
    if (b.DampingQueued) Drop(PendingDamping, &b);
    if (b.MovedThisStep) Drop(MovedBodies, &b);
    if (b.Swept) Drop(SweptBodies, &b);
    b.Swept = false;
    Drop(Stepped, &b);
    if (b.Entry) {
        b.Entry->Body = nullptr;
        TransformEntry* e = b.Entry;
        b.Entry = nullptr;
        Unwatch(*e);
    }
}

BodyRecord* PhysicsWorld::Impl::FindBody(const Collider& c) const {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        if (RigidBody* rb = t->Object().GetComponent<RigidBody>()) {
            if (rb->_record && rb->_record->Owner == rb) return rb->_record;
        }
    }
    return nullptr;
}

// Takes a body out of the library's world and off every shape it used.
void PhysicsWorld::Impl::Unbuild(BodyRecord& b) {
    if (b.InWorld) {
        World->removeRigidBody(b.Body.get());
        b.InWorld = false;
    }
    b.Body->setCollisionShape(b.Empty.get());
    b.Compound.reset();
    b.ShapeDirty = true;
    QueueCheck(b);
}

btTransform PhysicsWorld::Impl::LocalPose(const BodyRecord& b, const ColliderRecord& r) const {
    const Collider& c = *r.Owner;
    if (&c.Object() == &b.Owner->Object()) {
        return btTransform(btQuaternion::getIdentity(),
                           ToBt(Vector3::Scale(LocalCenter(c), c.GetTransform().LossyScale())));
    }
    return BodyPose(*b.Owner).inverse() * ColliderPose(c);
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& b) {
    RigidBody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
    b.Kinematic = rb.IsKinematic();
    if (b.Kinematic) {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setMassProps(0, btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        float mass = rb.Mass();
        if (!(mass >= MIN_MASS)) mass = MIN_MASS;
        btVector3 inertia(0, 0, 0);
        if (b.HasShape) {
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        } else {
            inertia.setValue(mass / 6, mass / 6, mass / 6);
        }
        body.setMassProps(mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
    RigidBody& rb = *b.Owner;
    btRigidBody& body = *b.Body;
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
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);
    bool continuous = rb.CollisionDetection() != CollisionDetectionMode::Discrete && b.HasShape;
    if (continuous) {
        btVector3 lo, hi;
        body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
        btVector3 half = (hi - lo) * btScalar(0.5);
        btScalar smallest = std::max(std::min(half.x(), std::min(half.y(), half.z())), btScalar(MIN_EXTENT));
        body.setCcdMotionThreshold(smallest);
        body.setCcdSweptSphereRadius(smallest * btScalar(0.5));
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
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
    for (ColliderRecord* t : b.Triggers) {
        if (t->ObjectInWorld) {
            World->removeCollisionObject(t->Object.get());
            t->ObjectInWorld = false;
        }
    }
    btCollisionShape* shape = b.Empty.get();
    b.HasShape = !b.Solids.empty();
    for (std::size_t i = 0; i < b.Solids.size(); ++i) b.Solids[i]->ChildIndex = static_cast<int>(i);
    if (b.Solids.size() == 1 && b.Solids[0]->LocalIdentity) {
        shape = b.Solids[0]->Shape.get();
    } else if (!b.Solids.empty()) {
        b.Compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.Solids.size()));
        for (ColliderRecord* s : b.Solids) b.Compound->addChildShape(LocalPose(b, *s), s->Shape.get());
        b.Compound->setUserPointer(&b.Ref);
        shape = b.Compound.get();
    }
    btRigidBody& body = *b.Body;
    bool wasKinematic = b.Kinematic;
    body.setCollisionShape(shape);
    ApplyMass(b);
    if (wasKinematic != b.Kinematic) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    }
    btTransform pose = BodyPose(*b.Owner);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.setInterpolationLinearVelocity(body.getLinearVelocity());
    body.setInterpolationAngularVelocity(body.getAngularVelocity());
    World->addRigidBody(&body);
    b.InWorld = true;
    ApplySettings(b);
    if (!b.Kinematic) body.activate(true);
    b.ShapeDirty = false;
    b.SyncedVersion = b.Owner->GetTransform().Version();
    for (ColliderRecord* t : b.Triggers) PlaceOwnObject(*t);
}

void PhysicsWorld::Impl::Teleport(BodyRecord& b) {
    btRigidBody& body = *b.Body;
    btTransform pose = BodyPose(*b.Owner);
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    if (b.Kinematic) {
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.activate(true);
    }
    if (b.InWorld) World->updateSingleAabb(&body);
    b.SyncedVersion = b.Owner->GetTransform().Version();
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& r) {
    if (!r.Object) return;
    btCollisionObject& o = *r.Object;
    o.setWorldTransform(ColliderPose(*r.Owner));
    o.setInterpolationWorldTransform(o.getWorldTransform());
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
        if (r.ObjectInWorld) World->removeCollisionObject(r.Object.get());
        r.Object.reset();
        r.ObjectInWorld = false;
    }
    r.Body = nullptr;
}

void PhysicsWorld::Impl::Attach(ColliderRecord& r, BodyRecord* body, bool trigger) {
    r.Body = body;
    r.Trigger = trigger;
    if (body) body->Members.push_back(&r);
    if (!r.Shape) return;
    if (body && !trigger) {
        auto it = std::lower_bound(body->Solids.begin(), body->Solids.end(), &r,
                                   [](const ColliderRecord* a, const ColliderRecord* b) { return a->Seq < b->Seq; });
        body->Solids.insert(it, &r);
        r.InSolids = true;
        r.LocalIdentity = &r.Owner->Object() == &body->Owner->Object() && LocalCenter(*r.Owner) == Vector3{};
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
    if (!body || body->InWorld) PlaceOwnObject(r);
}

void PhysicsWorld::Impl::UpdatePose(ColliderRecord& r) {
    if (r.InSolids) {
        BodyRecord& b = *r.Body;
        if (r.LocalIdentity || b.ShapeDirty || !b.Compound || r.ChildIndex < 0) return;
        btTransform local = LocalPose(b, r);
        if (!NearlySame(local, b.Compound->getChildTransform(r.ChildIndex))) {
            b.Compound->updateChildTransform(r.ChildIndex, local, true);
            if (b.InWorld) World->updateSingleAabb(b.Body.get());
        }
    } else if (r.Object && r.ObjectInWorld) {
        PlaceOwnObject(r);
    }
}

void PhysicsWorld::Impl::Refresh() {
    // Transforms written since the last look: what sits on them is checked.
    if (!DirtyEntries.empty()) {
        ScratchEntries.swap(DirtyEntries);
        for (TransformEntry* e : ScratchEntries) {
            e->Queued = false;
            if (e->Dead) {
                delete e;
                continue;
            }
            for (ColliderRecord* r : e->Colliders) QueueCheck(*r);
            if (e->Body) QueueCheck(*e->Body);
        }
        ScratchEntries.clear();
    }
    if (!ColliderChecks.empty()) {
        ScratchColliders.swap(ColliderChecks);
        std::sort(ScratchColliders.begin(), ScratchColliders.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->Seq < b->Seq; });
        for (ColliderRecord* r : ScratchColliders) {
            r->CheckQueued = false;
            CheckCollider(*r);
        }
        ScratchColliders.clear();
    }
    if (!BodyChecks.empty()) {
        ScratchBodies.swap(BodyChecks);
        std::sort(ScratchBodies.begin(), ScratchBodies.end(),
                  [](const BodyRecord* a, const BodyRecord* b) { return a->Seq < b->Seq; });
        for (BodyRecord* b : ScratchBodies) {
            b->CheckQueued = false;
            if (b->ShapeDirty) {
                Rebuild(*b);
            } else if (b->Owner->GetTransform().Version() != b->SyncedVersion) {
                Teleport(*b);
            }
        }
        ScratchBodies.clear();
    }
    // Joints wait here until both their bodies are in the world.
    for (std::size_t i = 0; i < PendingJoints.size();) {
        JointRecord& j = *PendingJoints[i];
        if (!j.Constraint) TryMakeJoint(j);
        if (j.Constraint) {
            PendingJoints.erase(PendingJoints.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Where a collider belongs, its shape and its pose, brought up to date.
void PhysicsWorld::Impl::CheckCollider(ColliderRecord& r) {
    Collider& c = *r.Owner;
    std::uint64_t v = c.GetTransform().Version();
    bool moved = v != r.SyncedVersion;
    bool shapeChanged = !r.Built || c.ShapeVersion() != r.ShapeVersion;
    if (moved && !shapeChanged && c.WorldScale() != r.ShapeScale) shapeChanged = true;
    BodyRecord* want = FindBody(c);
    bool asHull = want && !want->Owner->IsKinematic() && c.Kind() == Collider::ShapeKind::TriangleMesh;
    if (r.Built && asHull != r.ShapeAsHull) shapeChanged = true;
    if (want != r.Body || c.IsTrigger() != r.Trigger || shapeChanged || (!r.Object && !r.InSolids)) {
        Detach(r);
        if (shapeChanged) {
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

void PhysicsWorld::Impl::ApplyMoves() {
    for (BodyRecord* b : MovedBodies) b->MovedThisStep = false;
    MovedBodies.clear();
    if (PendingMoves.empty()) return;
    std::sort(PendingMoves.begin(), PendingMoves.end(),
              [](const BodyRecord* a, const BodyRecord* b) { return a->Seq < b->Seq; });
    for (BodyRecord* rec : PendingMoves) {
        BodyRecord& b = *rec;
        RigidBody& rb = *b.Owner;
        b.MoveQueued = false;
        if (!rb._movePosition && !rb._moveRotation) continue;
        btTransform pose = b.Body->getWorldTransform();
        if (rb._movePosition) pose.setOrigin(ToBt(*rb._movePosition));
        if (rb._moveRotation) pose.setRotation(ToBt(Quaternion::Normalize(*rb._moveRotation)));
        rb._movePosition.reset();
        rb._moveRotation.reset();
        b.Body->setWorldTransform(pose);
        if (!b.Kinematic) {
            b.Body->setInterpolationWorldTransform(pose);
            b.Body->activate(true);
        }
        World->updateSingleAabb(b.Body.get());
        b.MovedThisStep = true;
        MovedBodies.push_back(&b);
    }
    PendingMoves.clear();
}

void PhysicsWorld::Impl::Damp(BodyRecord& b, float step) {
    RigidBody& rb = *b.Owner;
    if (b.DampingStep == step && b.DampingDrag == rb.Drag() && b.DampingAngular == rb.AngularDrag()) return;
    // The library scales velocity by (1 - d)^step; we want 1 / (1 + step x drag) per step.
    auto convert = [step](float drag) {
        if (!(drag > 0)) return btScalar(0);
        double keep = 1.0 / (1.0 + static_cast<double>(step) * drag);
        double d = 1.0 - std::pow(keep, 1.0 / static_cast<double>(step));
        return static_cast<btScalar>(std::clamp(d, 0.0, 1.0));
    };
    b.Body->setDamping(convert(rb.Drag()), convert(rb.AngularDrag()));
    b.DampingStep = step;
    b.DampingDrag = rb.Drag();
    b.DampingAngular = rb.AngularDrag();
}

void PhysicsWorld::Impl::ApplyDamping(float step) {
    if (step != DampedStep) {
        // A new step length (the time scale changed): every body's drag converts anew.
        DampedStep = step;
        for (auto& up : Bodies) Damp(*up, step);
        for (BodyRecord* b : PendingDamping) b->DampingQueued = false;
        PendingDamping.clear();
        return;
    }
    for (BodyRecord* b : PendingDamping) {
        b->DampingQueued = false;
        Damp(*b, step);
    }
    PendingDamping.clear();
}

// Writes a pose back to its transform without counting the write as a teleport.
void PhysicsWorld::Impl::WriteBack(BodyRecord& b) {
    Transform& t = b.Owner->GetTransform();
    const btTransform& pose = b.Body->getWorldTransform();
    TransformEntry* e = b.Entry;
    bool mute = e && !e->Queued;
    if (mute) e->Queued = true;  // its own entry stays off the dirty list
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    if (mute) e->Queued = false;
    b.SyncedVersion = t.Version();
    // Solids on child objects moved with it; their place in the body's shape did not change.
    for (ColliderRecord* s : b.Solids) {
        if (s->Entry != e) s->SyncedVersion = s->Owner->GetTransform().Version();
    }
}

// Only what the step moved: awake dynamic bodies (collected by the world)
// and bodies moved by MovePosition / MoveRotation.
void PhysicsWorld::Impl::SyncBack() {
    std::vector<std::pair<int, BodyRecord*>>& ordered = ScratchOrdered;
    ordered.clear();
    bool nested = false;
    auto take = [&](BodyRecord* b) {
        if (b->WriteQueued || !b->InWorld) return;
        b->WriteQueued = true;
        int depth = Depth(b->Owner->GetTransform());
        nested = nested || depth > 0;
        ordered.emplace_back(depth, b);
    };
    for (BodyRecord* b : Stepped) take(b);
    for (BodyRecord* b : MovedBodies) take(b);
    Stepped.clear();
    // Parents before children, so a body under another body keeps the pose it was given.
    if (nested) {
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (auto& entry : ordered) entry.second->WriteQueued = false;
    for (auto& entry : ordered) WriteBack(*entry.second);
}

}  // namespace Engine
