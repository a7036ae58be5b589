#pragma once
#include <memory>
#include <optional>

#include "Engine/Math/Vector3.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/RaycastHit.h"

namespace Engine {

class Collider;
class Transform;
class RigidBody;
class Joint;
class Component;
class ContactReceiver;
struct Collision;

// The physics world of the running application: one per application,
// created on first use (a collider, rigid body or joint entering it, or a
// query) and plugged into the frame's physics slot, where each call is one
// step of the current step length:
//  1. transform writes are taken in (a write teleports a body; kinematic
//     bodies follow their transforms), pending MovePosition/MoveRotation applied;
//  2. the world steps once by exactly that length;
//  3. moving bodies write their poses back to their transforms;
//  4. contact pairs that began in this step are reported (ContactReceiver).
// Each part costs what changed, not what exists: transforms that carry
// colliders and bodies are watched and only written ones are looked at;
// moves and drag changes wait in lists; only awake bodies are written back;
// and only pairs with an awake side have their contacts visited (a sleeping
// pair keeps its state until one side wakes or the pair goes away).
// Every body the underlying library holds carries a typed back-reference
// (a Handle) to its collider or rigid body component; the reports are made in
// one place from those. Game code uses the static Physics queries; this class
// is the engine's side of them. Its jobs (body sync, contacts, sweeps, queries,
// ...) live in files of their own, listed in PhysicsWorldImpl.h.
class PhysicsWorld {
public:
    static PhysicsWorld& Current();
    // The world of the running application when it has been created, else null.
    static PhysicsWorld* Existing();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void Step(float stepLength);

    // Where the steps' time went, summed over the steps since timing was
    // switched on (off by default: a step then reads no clock). Sync: the
    // written transforms, shapes and moves brought into the library's world;
    // Sweep: the continuous bodies' sweeps against statics; Library: the
    // library's own step; SyncBack: moved bodies written back to their
    // transforms; Contacts: new contacts found and reported.
    struct StepTimes {
        double Sync = 0, Sweep = 0, Library = 0, SyncBack = 0, Contacts = 0;
        long Steps = 0;
    };
    void SetStepTiming(bool on) {
        _stepTiming = on;
        _stepTimes = {};
    }
    const StepTimes& StepTiming() const { return _stepTimes; }
    void SyncTransforms();

    Vector3 Gravity() const;
    void SetGravity(Vector3 gravity);
    bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    // Whether objects of two layers meet at all (contacts and triggers); see Physics.h.
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool GetIgnoreLayerCollision(int layer1, int layer2) const;

    // Colliders on `ignored` or below it are not seen (none when null).
    std::optional<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                      QueryTriggerMode triggers, const Transform* ignored = nullptr);
    int OverlapSphere(Vector3 centre, float radius, Collider** buffer, int capacity, int layerMask,
                      QueryTriggerMode triggers);
    int SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* buffer, int capacity,
                   float maxDistance, int layerMask, QueryTriggerMode triggers);

    // How many colliders, rigid bodies and working joints are in the world.
    int ColliderCount() const;
    int BodyCount() const;
    int JointCount() const;

    // Entry and exit, called by the components' enabled/disabled handlers and destructors.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Add(RigidBody& body);
    void Remove(RigidBody& body);
    void Add(Joint& joint);
    void Remove(Joint& joint);
    // A rigid body's settings changed (kinematic switch, constraints, ...).
    void BodyChanged(RigidBody& body);
    // A MovePosition / MoveRotation waits for the next step.
    void MoveRequested(RigidBody& body);
    // A drag or angular drag changed.
    void DragChanged(RigidBody& body);
    // A collider's shape parameters or trigger switch changed.
    void ColliderChanged(Collider& collider);

    struct Impl;
    struct ContactTracker;

private:
    friend struct Impl;
    static void DeliverTrigger(ContactReceiver& receiver, Collider& other);
    static void DeliverCollision(ContactReceiver& receiver, const Collision& collision);

    std::unique_ptr<Impl> _impl;
    bool _queriesHitTriggers = true;
    bool _stepTiming = false;
    StepTimes _stepTimes;
};

}  // namespace Engine
