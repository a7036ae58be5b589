// The physics world's facade: its creation per application, the order of one step, its settings, and components entering and leaving it.
#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PartTimer.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ContactReceiver.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {
namespace {

// Its place in AppStatic ties the world's lifetime to that storage: Current fills it on first use,
// and Existing only looks inside.
struct WorldHolder {
    std::unique_ptr<PhysicsWorld> World;
};

}  // namespace

// Wires the library's parts from the bottom up, since each constructor takes pointers to the parts
// before it. The library owns none of them, so they must outlive World.
PhysicsWorld::Impl::Impl() {
    Config = std::make_unique<btDefaultCollisionConfiguration>();
    Dispatcher = std::make_unique<ContactDispatcher>(Config.get());
    // Tracker and dispatcher point at each other, and both links must be in place before the first
    // step creates a manifold.
    Dispatcher->Tracker = &Contacts;
    Contacts.Dispatcher = Dispatcher.get();
    Pairs = std::make_unique<IndexedPairCache>();
    Broadphase = std::make_unique<btDbvtBroadphase>(Pairs.get());
    Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    World = std::make_unique<ActiveCollectingWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                    Config.get());
    // synchronizeMotionStates only appends to this list; it never empties it.
    World->Moved = &Stepped;
    World->setGravity(ToBt(Gravity));
    World->getSolverInfo().m_numIterations = PhysicsSettings::SOLVER_ITERATIONS;
    // With this off, the library recomputes bounds each step for active objects only. A static or
    // sleeping object that is moved from outside needs its bounds updated by whoever moves it.
    World->setForceUpdateAllAabbs(false);
    // The filter holds a pointer to the matrix, not a copy, so later layer changes reach it
    // without further wiring.
    Filter.Layers = &Layers;
    World->getPairCache()->setOverlapFilterCallback(&Filter);
}

// Constraints leave the library first because they refer to bodies, and everything leaves before
// its memory is freed. Clearing each owner's _record makes a later Remove from that component
// return at once instead of following a freed record.
PhysicsWorld::Impl::~Impl() {
    for (auto& j : Joints) {
        if (j->Constraint) World->removeConstraint(j->Constraint.get());
        if (j->Owner) j->Owner->_record = nullptr;
    }
    for (auto& c : Colliders) {
        if (c->Object && c->ObjectInWorld) World->removeCollisionObject(c->Object.get());
        if (c->Owner) c->Owner->_record = nullptr;
    }
    for (auto& b : Bodies) {
        if (b->InWorld) World->removeRigidBody(b->Body.get());
        if (b->Owner) b->Owner->_record = nullptr;
    }
    Joints.clear();
    Bodies.clear();
    Colliders.clear();
    World.reset();
    // Dead entries are freed from the dirty list and live ones from EntryOf. An entry marked Dead
    // must therefore be gone from the map already, or it would be deleted twice.
    for (TransformEntry* e : DirtyEntries) {
        if (e->Dead) delete e;
    }
    for (auto& [t, e] : EntryOf) {
        // Unhooked before the delete, so a later write to the transform does not call a freed
        // watcher.
        e->Target->SetWatcher(nullptr);
        delete e;
    }
}

// ---------------------------------------------------------------- world

PhysicsWorld& PhysicsWorld::Current() {
    Application& app = Application::Current();
    WorldHolder& holder = AppStatic<WorldHolder>();
    if (!holder.World) {
        holder.World = std::make_unique<PhysicsWorld>();
        PhysicsWorld* world = holder.World.get();
        // Added only on the call that creates the world, so a frame does not step it twice. The
        // lambda keeps a raw pointer, so the world must live as long as the hook can run.
        app.AddFrameHook(FrameStage::PhysicsWorld, [world](float step) { world->Step(step); });
    }
    return *holder.World;
}

// Asking here neither creates a world nor adds the frame hook.
PhysicsWorld* PhysicsWorld::Existing() { return AppStatic<WorldHolder>().World.get(); }

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) { _impl->Owner = this; }

// Defaulted in this file because unique_ptr needs the complete Impl to delete it, and the header
// only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::DeliverTrigger(ContactReceiver& receiver, Collider& other) { receiver.OnTriggerBegin(other); }

void PhysicsWorld::DeliverCollision(ContactReceiver& receiver, const Collision& collision) {
    receiver.OnCollisionBegin(collision);
}

void PhysicsWorld::Step(float stepLength) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
    // the second test stops infinity.
    if (!(stepLength > 0) || !std::isfinite(stepLength)) return;
    Impl& w = *_impl;
    PartTimer timer(_stepTiming);
    // Written transforms and queued checks come first, so that moves, damping and the sweep work
    // on bodies that are up to date.
    w.Refresh();
    w.ApplyMoves();
    w.ApplyDamping(stepLength);
    timer.Mark(_stepTimes.Sync);
    w.SweepAgainstStatics(stepLength);
    timer.Mark(_stepTimes.Sweep);
    // Zero substeps puts the library in variable-step mode: it advances once by the full length.
    // With a positive count it would save up leftover time and might run no step, or several.
    w.World->stepSimulation(stepLength, 0, stepLength);
    timer.Mark(_stepTimes.Library);
    // Poses are written back before contacts are reported, so a receiver's handler reads
    // transforms that already show this step's result.
    w.SyncBack();
    timer.Mark(_stepTimes.SyncBack);
    w.Contacts.CollectContacts();
    timer.Mark(_stepTimes.Contacts);
    if (_stepTiming) ++_stepTimes.Steps;
}

// Takes in written transforms without advancing time; a pending MovePosition or MoveRotation still
// waits for a step.
void PhysicsWorld::SyncTransforms() { _impl->Refresh(); }

Vector3 PhysicsWorld::Gravity() const { return _impl->Gravity; }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    // Set would drop a bad layer silently, so the range is tested here first to get the error
    // logged.
    if (layer1 < 0 || layer1 >= LayerCollisionMatrix::LAYERS || layer2 < 0 || layer2 >= LayerCollisionMatrix::LAYERS) {
        Log::Error(LayerCollisionMatrix::BAD_LAYER_ERROR);
        return;
    }
    // Both directions are stored: for layers 3 and 5, bit 5 of Ignore[3] (value 32) and bit 3 of
    // Ignore[5] (value 8) change together.
    _impl->Layers.Set(layer1, layer2, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    // A layer out of range gives false here, with no error logged.
    return _impl->Layers.Ignores(layer1, layer2);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    // A NaN or infinite gravity would spread into every falling body's velocity and then its
    // position.
    if (!IsFinite(gravity)) {
        Log::Error("Physics: gravity must be finite; kept as it was");
        return;
    }
    Impl& w = *_impl;
    w.Gravity = gravity;
    w.World->setGravity(ToBt(gravity));
    // The library's setGravity reaches only active bodies, so sleeping ones get the new value
    // here. They are also woken, or a resting body would stay put under a changed gravity.
    for (auto& b : w.Bodies) {
        if (b->Owner->UseGravity()) b->Body->setGravity(ToBt(gravity));
        if (b->InWorld && !b->Kinematic) b->Body->activate(true);
    }
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->Colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(_impl->Bodies.size()); }
int PhysicsWorld::JointCount() const {
    // Counts only joints that have a constraint, so one still waiting for its bodies is left out:
    // three joints with one waiting give 2.
    return static_cast<int>(std::count_if(_impl->Joints.begin(), _impl->Joints.end(),
                                          [](const auto& j) { return j->Constraint != nullptr; }));
}

// ---------------------------------------------------------------- entry and exit

void PhysicsWorld::Add(Collider& collider) {
    // A second Add does nothing, so a component never has two records.
    if (collider._record) return;
    Impl& w = *_impl;
    auto rec = std::make_unique<ColliderRecord>();
    rec->Owner = &collider;
    rec->Self = Handle<Collider>(&collider);
    // Colliders, bodies and joints draw from one counter, so Seq gives a single entry order across
    // all three kinds.
    rec->Seq = w.NextSeq++;
    rec->Ref.Collider = rec.get();
    collider._record = rec.get();
    collider._world = this;
    TransformEntry& entry = w.Watch(collider.GetTransform());
    entry.Colliders.push_back(rec.get());
    rec->Entry = &entry;
    // No library object is made here; the collider only joins the check list, to be shaped and
    // placed later.
    w.QueueCheck(*rec);
    w.Colliders.push_back(std::move(rec));
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderRecord* r = collider._record;
    if (!r) return;
    Impl& w = *_impl;
    // Detach and Forget need the record alive, and the work lists hold raw pointers to it, so both
    // run before the erase frees it.
    w.Detach(*r);
    w.Forget(*r);
    collider._record = nullptr;
    collider._world = nullptr;
    w.Colliders.erase(std::remove_if(w.Colliders.begin(), w.Colliders.end(),
                                     [r](const auto& p) { return p.get() == r; }),
                      w.Colliders.end());
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    if (collider._record) _impl->QueueCheck(*collider._record);
}

void PhysicsWorld::Add(RigidBody& body) {
    if (body._record) return;
    Impl& w = *_impl;
    auto rec = std::make_unique<BodyRecord>();
    rec->Owner = &body;
    rec->Self = Handle<RigidBody>(&body);
    rec->Seq = w.NextSeq++;
    rec->Ref.Body = rec.get();
    rec->Empty = std::make_unique<btEmptyShape>();
    // Mass, inertia and the empty shape are placeholders that let the library body exist before
    // any collider has joined it.
    btRigidBody::btRigidBodyConstructionInfo info(PhysicsSettings::DEFAULT_MASS, nullptr, rec->Empty.get(),
                                                  btVector3(1, 1, 1));
    info.m_friction = PhysicsSettings::FRICTION;
    info.m_restitution = PhysicsSettings::RESTITUTION;
    info.m_linearSleepingThreshold = PhysicsSettings::LINEAR_SLEEP_THRESHOLD;
    info.m_angularSleepingThreshold = PhysicsSettings::ANGULAR_SLEEP_THRESHOLD;
    rec->Body = std::make_unique<btRigidBody>(info);
    rec->Body->setUserPointer(&rec->Ref);
    rec->Kinematic = body.IsKinematic();
    body._record = rec.get();
    body._world = this;
    TransformEntry& entry = w.Watch(body.GetTransform());
    entry.Body = rec.get();
    rec->Entry = &entry;
    w.Bodies.push_back(std::move(rec));
    // The unique_ptr was moved away above, so the record is reached through the component. Its
    // address stays the same however the vector grows.
    BodyRecord& b = *body._record;
    // The colliders of its object and descendants may belong to it now.
    std::vector<const SceneObject*> stack{&body.Object()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& comp : o->Components()) {
            // Colliders under a nested rigid body are queued too; the later check decides which
            // body each belongs to.
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_record && c->_world == this)
                w.QueueCheck(*c->_record);
        }
        for (const Transform* child : o->GetTransform().Children()) stack.push_back(&child->Object());
    }
    // Enter at once, so the body can be pushed and read in the handler that enabled it.
    w.Rebuild(b);
    // Multiplying by the factor removes motion along locked axes: velocity (3, 4, 0) with factor
    // (0, 1, 1) enters as (0, 4, 0). The stored values are then cleared, so they are used once.
    if (body._velocity) b.Body->setLinearVelocity(ToBt(*body._velocity) * b.Body->getLinearFactor());
    if (body._angularVelocity) b.Body->setAngularVelocity(ToBt(*body._angularVelocity) * b.Body->getAngularFactor());
    body._velocity.reset();
    body._angularVelocity.reset();
    if (body._movePosition || body._moveRotation) w.QueueMove(b);
}

void PhysicsWorld::Remove(RigidBody& body) {
    BodyRecord* b = body._record;
    if (!b) return;
    Impl& w = *_impl;
    // A copy, so the loop stays valid even if breaking a joint changes the body's own list.
    std::vector<JointRecord*> joints = b->Joints;
    for (JointRecord* j : joints) {
        w.BreakJoint(*j);
        w.PendingJoints.push_back(j);  // it may connect again once its bodies are back
    }
    // Its colliders go to the next body up, or become static, at the next refresh.
    for (ColliderRecord* r : b->Members) {
        // The object must leave the library's world before reset frees it.
        if (r->Object && r->ObjectInWorld) w.World->removeCollisionObject(r->Object.get());
        r->Object.reset();
        r->ObjectInWorld = false;
        r->InSolids = false;
        r->ChildIndex = -1;
        r->Body = nullptr;
        w.QueueCheck(*r);
    }
    b->Solids.clear();
    b->Triggers.clear();
    b->Members.clear();
    if (b->InWorld) w.World->removeRigidBody(b->Body.get());
    b->InWorld = false;
    w.Forget(*b);
    body._record = nullptr;
    body._world = nullptr;
    // Dropped so that a move requested before the removal is not carried out when the body enters
    // again.
    body._movePosition.reset();
    body._moveRotation.reset();
    w.Bodies.erase(std::remove_if(w.Bodies.begin(), w.Bodies.end(), [b](const auto& p) { return p.get() == b; }),
                   w.Bodies.end());
}

void PhysicsWorld::Add(Joint& joint) {
    if (joint._record) return;
    Impl& w = *_impl;
    auto rec = std::make_unique<JointRecord>();
    rec->Owner = &joint;
    rec->Self = Handle<Joint>(&joint);
    rec->Seq = w.NextSeq++;
    joint._record = rec.get();
    joint._world = this;
    w.PendingJoints.push_back(rec.get());
    w.Joints.push_back(std::move(rec));
}

void PhysicsWorld::Remove(Joint& joint) {
    JointRecord* j = joint._record;
    if (!j) return;
    Impl& w = *_impl;
    w.BreakJoint(*j);
    // The pending list holds raw pointers, so the record must be off it before the erase below.
    Drop(w.PendingJoints, j);
    joint._record = nullptr;
    joint._world = nullptr;
    w.Joints.erase(std::remove_if(w.Joints.begin(), w.Joints.end(), [j](const auto& p) { return p.get() == j; }),
                   w.Joints.end());
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    BodyRecord* b = body._record;
    if (!b) return;
    Impl& w = *_impl;
    // The record remembers the kinematic state it was last built with, so a difference means the
    // switch was flipped and the body needs a full rebuild. Other settings go onto the existing
    // body.
    if (b->Kinematic != body.IsKinematic()) {
        // A triangle mesh may change between surface and hull.
        for (ColliderRecord* r : b->Members) w.QueueCheck(*r);
        w.Rebuild(*b);
        return;
    }
    if (!b->ShapeDirty) {
        w.ApplyMass(*b);
        w.ApplySettings(*b);
    }
}

void PhysicsWorld::MoveRequested(RigidBody& body) {
    // The target stays on the component, so a request made outside the world is not lost: Add
    // queues it on entry.
    if (body._record) _impl->QueueMove(*body._record);
}

void PhysicsWorld::DragChanged(RigidBody& body) {
    // Only queued, because drag is converted for a particular step length, which is known once
    // Step runs.
    if (body._record) _impl->QueueDamping(*body._record);
}

}  // namespace Engine
