#pragma once
// Private to Engine/Physics: the state of one physics world, shared by the files that each do one of its jobs.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Transform.h"
#include "Engine/Physics/BulletBridge.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ContactTracker.h"
#include "Engine/Physics/IndexedPairCache.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RaycastHit.h"

// The world's jobs, one file each:
//   PhysicsWorld.cpp    the facade: creation, the step's order, settings, entry and exit of components
//   BodySync.cpp        transforms watched and taken in (teleports), moves, drag, write-back
//   BodyBuild.cpp       where each collider belongs, each body's shape, mass and settings
//   ColliderShapes.cpp  the library's shape of each collider
//   PairFilter.cpp      which pairs the library looks at (kinds of body, the layer matrix)
//   ContactTracker.cpp  contact manifolds, pairs in touch, contact-begin reports
//   StaticSweep.cpp     continuous bodies swept against static solids before a step
//   PhysicsJoints.cpp   joints made and broken
//   PhysicsQueries.cpp  ray, sphere overlap and sphere cast queries
namespace Engine {

class BoxCollider;
class RigidBody;

inline constexpr float MIN_EXTENT = 1e-4f;

inline bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// World pose of a collider's shape: its centre (boxes and spheres) and the transform's rotation.
btTransform ColliderPose(const Collider& c);
// World pose of a rigid body: its transform's position and rotation.
btTransform BodyPose(const RigidBody& b);
// A box's or sphere's centre in its own object's space (nothing for meshes).
Vector3 LocalCenter(const Collider& c);
// The object layer of a world entry: its rigid body's object, else its collider's.
int LayerOf(const PhysicsRef& ref);

template <class T>
void Drop(std::vector<T*>& list, T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Decides which pairs of objects the library looks at: a pair needs a moving
// (non-kinematic) body, or a trigger and any body; parts of one body never pair.
struct PairFilter : btOverlapFilterCallback {
    const LayerCollisionMatrix* Layers = nullptr;
    struct Side {
        const BodyRecord* Body = nullptr;
        bool Trigger = false;
        bool Empty = false;
    };
    static Side Describe(const PhysicsRef& ref);
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// The watch on one transform that carries colliders or a rigid body of the
// world: a write to it (or an ancestor) puts it on the world's dirty list once.
struct TransformEntry final : Transform::Watcher {
    PhysicsWorld::Impl* World = nullptr;
    Transform* Target = nullptr;
    std::vector<ColliderRecord*> Colliders;
    BodyRecord* Body = nullptr;
    bool Queued = false;
    bool Dead = false;  // nothing left on it; freed when the dirty list is next read
    void TransformChanged(Transform&) override;
    const void* Owner() const override { return World; }
};

// Tells the world which contact manifolds come and go, and which ones the
// step looked at: only pairs with an awake side are visited, so sleeping
// contacts cost nothing.
struct ContactDispatcher final : btCollisionDispatcher {
    PhysicsWorld::ContactTracker* Tracker = nullptr;
    btManifoldArray Scratch;
    explicit ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&ContactDispatcher::NearCallback);
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
};

// Collects the bodies the step moved (awake and dynamic) where the library
// would update motion states, so the write-back visits only those.
struct ActiveCollectingWorld final : btDiscreteDynamicsWorld {
    std::vector<BodyRecord*>* Moved = nullptr;
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void synchronizeMotionStates() override {
        for (int i = 0, n = m_nonStaticRigidBodies.size(); i < n; ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            if (PhysicsRef* ref = RefOf(body); ref && ref->Body) Moved->push_back(ref->Body);
        }
    }
};

struct PhysicsWorld::Impl {
    PhysicsWorld* Owner = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> Config;
    ContactTracker Contacts;
    std::unique_ptr<ContactDispatcher> Dispatcher;
    std::unique_ptr<IndexedPairCache> Pairs;  // outlives the broadphase that uses it
    std::unique_ptr<btDbvtBroadphase> Broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> Solver;
    std::unique_ptr<ActiveCollectingWorld> World;
    PairFilter Filter;
    LayerCollisionMatrix Layers;

    std::vector<std::unique_ptr<ColliderRecord>> Colliders;  // entry order
    std::vector<std::unique_ptr<BodyRecord>> Bodies;
    std::vector<std::unique_ptr<JointRecord>> Joints;
    std::uint64_t NextSeq = 1;
    Vector3 Gravity{0, PhysicsSettings::GRAVITY_Y, 0};

    // Work lists: what a refresh or a step has to look at, instead of everything.
    std::unordered_map<const Transform*, TransformEntry*> EntryOf;
    std::vector<TransformEntry*> DirtyEntries, ScratchEntries;
    std::vector<ColliderRecord*> ColliderChecks, ScratchColliders;
    std::vector<BodyRecord*> BodyChecks, ScratchBodies;
    std::vector<BodyRecord*> PendingMoves, MovedBodies, PendingDamping;
    std::vector<JointRecord*> PendingJoints;
    std::vector<BodyRecord*> Stepped;  // awake dynamic bodies of the last step
    std::vector<BodyRecord*> SweptBodies;  // continuous detection, in entry order
    float DampedStep = -1;             // step length the drags were last converted for
    std::vector<std::pair<int, BodyRecord*>> ScratchOrdered;

    Impl();
    ~Impl();

    // BodySync.cpp
    TransformEntry& Watch(Transform& t);
    void Unwatch(TransformEntry& e);
    void QueueCheck(ColliderRecord& r);
    void QueueCheck(BodyRecord& b);
    void QueueDamping(BodyRecord& b);
    void QueueMove(BodyRecord& b);
    void Forget(ColliderRecord& r);
    void Forget(BodyRecord& b);
    void Teleport(BodyRecord& b);
    void Refresh();
    void ApplyMoves();
    void Damp(BodyRecord& b, float step);
    void ApplyDamping(float step);
    void WriteBack(BodyRecord& b);
    void SyncBack();

    // BodyBuild.cpp
    BodyRecord* FindBody(const Collider& c) const;
    void Unbuild(BodyRecord& b);
    btTransform LocalPose(const BodyRecord& b, const ColliderRecord& r) const;
    void ApplyMass(BodyRecord& b);
    void ApplySettings(BodyRecord& b);
    void Rebuild(BodyRecord& b);
    void PlaceOwnObject(ColliderRecord& r);
    void Detach(ColliderRecord& r);
    void Attach(ColliderRecord& r, BodyRecord* body, bool trigger);
    void UpdatePose(ColliderRecord& r);
    void LooseBounds(btCollisionObject& object);
    void CheckCollider(ColliderRecord& r);

    // ColliderShapes.cpp
    static void AddHullPoints(btConvexHullShape& hull, const std::vector<Vector3>& points, Vector3 scale);
    bool BuildShape(ColliderRecord& r, bool asHull);

    // StaticSweep.cpp
    void SweepAgainstStatics(float step);
    void SweepShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& motion, int layer,
                    btScalar& fraction, btVector3& normal) const;

    // PhysicsJoints.cpp
    void TryMakeJoint(JointRecord& j);
    void BreakJoint(JointRecord& j);

    // PhysicsQueries.cpp
    struct Candidate {
        ColliderRecord* Record;
        btCollisionObject* Object;
    };
    struct RayResult {
        float Distance = 0;
        Vector3 Normal;
    };
    void Expand(const std::vector<const btCollisionObject*>& objects, std::vector<Candidate>& out) const;
    static bool Accept(const ColliderRecord& r, int mask, bool hitTriggers);
    static std::optional<RayResult> RayBox(const BoxCollider& box, Vector3 from, Vector3 dir, float length);
    static std::optional<float> RaySphereT(Vector3 from, Vector3 dir, Vector3 centre, float radius);
    std::optional<RayResult> RayCollider(const Candidate& cand, Vector3 from, Vector3 dir, float length) const;
    static RaycastHit MakeHit(ColliderRecord& r, Vector3 point, Vector3 normal, float distance);
};

}  // namespace Engine
