// Takes transform writes into the physics world and its results back out: watched transforms and work lists, teleports, moves, drag, write-back.
#include <algorithm>
#include <cmath>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {
namespace {

// Moves poses both ways between transforms and the physics library's bodies. A write to a watched
// transform puts its TransformEntry on the dirty list, and Refresh turns those entries into
// collider and body checks that end in a rebuild, a teleport or nothing. ApplyMoves and
// ApplyDamping carry requested moves and drag into the bodies, and SyncBack writes the resulting
// poses to the transforms. Each work list pairs with a flag on the record, which keeps the record
// from being listed twice. SyncedVersion tells an outside write from one made by the write-back.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++d;
    return d;
}

}  // namespace

// Scale is left out, since the library's transform holds only rotation and origin; it goes into
// the shapes instead.
btTransform BodyPose(const RigidBody& b) {
    const Transform& t = b.GetTransform();
    return ToBt(t.Position(), t.Rotation());
}

// Runs on writes to the transform, so it only queues the entry; many writes between two refreshes
// cost one check.
void TransformEntry::TransformChanged(Transform&) {
    if (Queued) return;
    Queued = true;
    World->DirtyEntries.push_back(this);
}

// One entry serves a transform, shared by the body and the colliders on it. It is allocated here
// and stays alive until Unwatch finds no user left.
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

// Callers must first clear their own link (Body or their place in Colliders), otherwise the entry
// counts as still in use and stays.
void PhysicsWorld::Impl::Unwatch(TransformEntry& e) {
    if (e.Body || !e.Colliders.empty()) return;
    e.Target->SetWatcher(nullptr);
    EntryOf.erase(e.Target);
    if (e.Queued) {
        // The dirty list still holds this pointer, so deleting now would leave it dangling. The
        // entry has already left EntryOf, so a new Watch on the same transform makes a fresh one.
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
        // The pointer is copied because the record's link is cleared before Unwatch, which may
        // free the entry.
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
    // Stepped has no flag on the record, so the list is searched every time.
    Drop(Stepped, &b);
    if (b.Entry) {
        b.Entry->Body = nullptr;
        TransformEntry* e = b.Entry;
        b.Entry = nullptr;
        Unwatch(*e);
    }
}

// Puts the body where its transform is, as a jump rather than a motion. Both poses are set alike
// so that no velocity or interpolation arises from the gap. A dynamic body keeps its velocity and
// is woken, as a sleeping one would otherwise hang at the new place.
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
    // The broadphase box would otherwise stay at the old place; a body outside the world has no
    // such box to update.
    if (b.InWorld) World->updateSingleAabb(&body);
    b.SyncedVersion = b.Owner->GetTransform().Version();
}

void PhysicsWorld::Impl::Refresh() {
    // Transforms written since the last look: what sits on them is checked.
    if (!DirtyEntries.empty()) {
        // Swapping leaves the live list empty, so entries queued while this loop runs wait for the
        // next refresh instead of changing the list being walked.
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
        // Handled in order of entry into the world, so the result does not depend on the order of
        // the transform writes.
        std::sort(ScratchColliders.begin(), ScratchColliders.end(),
                  [](const ColliderRecord* a, const ColliderRecord* b) { return a->Seq < b->Seq; });
        for (ColliderRecord* r : ScratchColliders) {
            r->CheckQueued = false;
            CheckCollider(*r);
        }
        ScratchColliders.clear();
    }
    // Bodies come after colliders, so a body check queued by a collider check is still handled in
    // this refresh.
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

void PhysicsWorld::Impl::ApplyMoves() {
    // Last step's moved bodies are released even when no new moves wait; SyncBack reads this list
    // but leaves it filled.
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
        // Starts from the current pose, so a move of position alone keeps the rotation, and the
        // reverse.
        btTransform pose = b.Body->getWorldTransform();
        if (rb._movePosition) pose.setOrigin(ToBt(*rb._movePosition));
        if (rb._moveRotation) pose.setRotation(ToBt(Quaternion::Normalize(*rb._moveRotation)));
        rb._movePosition.reset();
        rb._moveRotation.reset();
        b.Body->setWorldTransform(pose);
        // A kinematic body keeps its old interpolation pose, because the library derives its
        // velocity from the gap between the two poses. Setting both would make it push nothing
        // along.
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
    // The inputs of the last conversion are kept, so the two powers are computed only when one
    // changes. They start at -1, which makes the first call convert.
    if (b.DampingStep == step && b.DampingDrag == rb.Drag() && b.DampingAngular == rb.AngularDrag()) return;
    // The library scales velocity by (1 - d)^step; we want 1 / (1 + step x drag) per step.
    auto convert = [step](float drag) {
        if (!(drag > 0)) return btScalar(0);
        double keep = 1.0 / (1.0 + static_cast<double>(step) * drag);
        // Undoes the library's power. With step 0.02 and drag 5, keep is 1 / 1.1 = 0.909 and d is
        // 1 - 0.909^50 = 0.991; the library's (1 - d)^0.02 then gives 0.909 again.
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
        // The loop above covered these bodies too, so only their flags and the list remain to
        // clear.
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
    // Borrows the Queued flag to make TransformChanged return early. An entry already queued keeps
    // its flag, as it really is on the list.
    bool mute = e && !e->Queued;
    if (mute) e->Queued = true;  // its own entry stays off the dirty list
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    if (mute) e->Queued = false;
    // Must follow the write, which changes the version; the next refresh would otherwise teleport
    // the body.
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
        // A body can be both stepped and moved; the flag lets it in once.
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
        // Writing a parent's pose carries its children along, so a child must be written later to
        // end at its own pose. The stable sort keeps collection order within a depth, and is
        // skipped when no body has a parent.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (auto& entry : ordered) entry.second->WriteQueued = false;
    for (auto& entry : ordered) WriteBack(*entry.second);
}

}  // namespace Engine
