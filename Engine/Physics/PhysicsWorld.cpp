#include "Engine/Physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/PartTimer.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/BulletBridge.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/ContactReceiver.h"
#include "Engine/Physics/FixedJoint.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Physics/SphereCollider.h"

namespace Engine {
namespace {

constexpr float MIN_EXTENT = 1e-4f;
constexpr float HULL_MARGIN = 0.005f;
constexpr float MIN_MASS = 1e-7f;
// A pair begins once one of its points is this close (or overlapping); it
// stays a pair while the library keeps any point for it.
constexpr float BEGIN_DISTANCE = 0.0f;
// A swept body is let this far into the static collider its sweep meets, so
// the step's contact takes over from there (and the pair begins as usual).
constexpr float SWEEP_ALLOWANCE = 0.01f;
// Motions shorter than this per step are left to the step's own contacts.
constexpr float SWEEP_MIN_MOTION = 0.02f;
// A hit whose normal faces the motion less than this (a graze) does not hold the body back.
constexpr float SWEEP_MIN_FACING = 0.05f;

struct WorldHolder {
    std::unique_ptr<PhysicsWorld> World;
};

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool LayerInMask(int layer, int mask) {
    return ((static_cast<std::uint32_t>(mask) >> static_cast<std::uint32_t>(layer & 31)) & 1u) != 0;
}

// World pose of a collider's shape: its centre (boxes and spheres) and the transform's rotation.
btTransform ColliderPose(const Collider& c) {
    const Transform& t = c.GetTransform();
    Vector3 p = t.Position();
    switch (c.Kind()) {
        case Collider::ShapeKind::Box: p = c.WorldCenter(static_cast<const BoxCollider&>(c).Center()); break;
        case Collider::ShapeKind::Sphere: p = c.WorldCenter(static_cast<const SphereCollider&>(c).Center()); break;
        default: break;
    }
    return ToBt(p, t.Rotation());
}

Vector3 LocalCenter(const Collider& c) {
    switch (c.Kind()) {
        case Collider::ShapeKind::Box: return static_cast<const BoxCollider&>(c).Center();
        case Collider::ShapeKind::Sphere: return static_cast<const SphereCollider&>(c).Center();
        default: return {};
    }
}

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

// Broadphase visitors.
struct CollectAabb : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* Out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        Out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

struct CollectRay : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* Out = nullptr;
    CollectRay(const btVector3& from, const btVector3& to) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        Out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The object layer of a world entry: its rigid body's object, else its collider's.
int LayerOf(const PhysicsRef& ref) {
    if (ref.Body && ref.Body->Owner) return ref.Body->Owner->Object().Layer();
    if (ref.Collider && ref.Collider->Owner) return ref.Collider->Owner->Object().Layer();
    return 0;
}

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

// The library's pair cache, with each proxy's partners kept beside it: taking
// a shape out of the world (a part taken back, a scene unloaded) visits that
// shape's own pairs instead of every pair of the world. The pairs go in the
// order a walk over the whole cache would take them, so the world steps as it
// would with the library's own cache.
struct IndexedPairCache final : btHashedOverlappingPairCache {
    std::unordered_map<const btBroadphaseProxy*, std::vector<btBroadphaseProxy*>> Partners;

    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b) override {
        // The cache grows exactly when the pair is new.
        const int before = getNumOverlappingPairs();
        btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(a, b);
        if (getNumOverlappingPairs() > before) {
            Partners[a].push_back(b);
            Partners[b].push_back(a);
        }
        return pair;
    }

    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        const int before = getNumOverlappingPairs();
        void* info = btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
        if (getNumOverlappingPairs() < before) {
            Forget(a, b);
            Forget(b, a);
        }
        return info;
    }

    // This proxy's pairs, in the order they stand in the cache.
    std::vector<btBroadphasePair*> PairsOf(btBroadphaseProxy* proxy) {
        std::vector<btBroadphasePair*> pairs;
        auto it = Partners.find(proxy);
        if (it == Partners.end()) return pairs;
        for (btBroadphaseProxy* other : it->second) {
            if (btBroadphasePair* pair = findPair(proxy, other)) pairs.push_back(pair);
        }
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    }

    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        for (btBroadphasePair* pair : PairsOf(proxy)) cleanOverlappingPair(*pair, dispatcher);
    }

    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        // The first of its pairs in the cache goes first; removing it moves
        // the cache's last pair into its place, as a walk over the cache sees it.
        for (std::vector<btBroadphasePair*> pairs = PairsOf(proxy); !pairs.empty(); pairs = PairsOf(proxy)) {
            btBroadphasePair* first = pairs.front();
            removeOverlappingPair(first->m_pProxy0, first->m_pProxy1, dispatcher);
        }
    }

private:
    void Forget(const btBroadphaseProxy* owner, const btBroadphaseProxy* other) {
        auto it = Partners.find(owner);
        if (it == Partners.end()) return;
        std::vector<btBroadphaseProxy*>& list = it->second;
        auto at = std::find(list.begin(), list.end(), other);
        if (at != list.end()) {
            *at = list.back();
            list.pop_back();
        }
        if (list.empty()) Partners.erase(it);
    }
};

// Decides which pairs of objects the library looks at: a pair needs a moving
// (non-kinematic) body, or a trigger and any body; parts of one body never pair.
struct PairFilter : btOverlapFilterCallback {
    const LayerCollisionMatrix* Layers = nullptr;
    struct Side {
        const BodyRecord* Body = nullptr;
        bool Trigger = false;
        bool Empty = false;
    };
    static Side Describe(const PhysicsRef& ref) {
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
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsRef* r0 = RefOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsRef* r1 = RefOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!r0 || !r1) return false;
        Side a = Describe(*r0), b = Describe(*r1);
        if (a.Empty || b.Empty) return false;
        if (a.Body && a.Body == b.Body) return false;
        if (Layers && Layers->Ignores(LayerOf(*r0), LayerOf(*r1))) return false;
        bool aMoving = a.Body && !a.Body->Kinematic;
        bool bMoving = b.Body && !b.Body->Kinematic;
        if (aMoving || bMoving) return true;
        return (a.Trigger || b.Trigger) && (a.Body || b.Body);
    }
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
};

// Tells the world which contact manifolds come and go, and which ones the
// step looked at: only pairs with an awake side are visited, so sleeping
// contacts cost nothing.
struct ContactDispatcher final : btCollisionDispatcher {
    PhysicsWorld::Impl* World = nullptr;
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

struct PairKeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
        return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

struct PhysicsWorld::Impl {
    PhysicsWorld* Owner = nullptr;
    std::unique_ptr<btDefaultCollisionConfiguration> Config;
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

    // A pair of colliders by their entry numbers, lower first.
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;
    struct PairState {
        PairKey Key;
        Handle<Collider> A, B;
        Handle<RigidBody> BodyA, BodyB;
        bool Trigger = false;
        std::vector<ContactPoint> Points;  // seen from A
    };
    // Pairs in touch, with how many manifolds hold points for each. A pair
    // whose count drops to 0 ends at the end of the step unless a manifold
    // takes it up again in that step.
    std::unordered_map<PairKey, int, PairKeyHash> Touching;
    struct ManifoldState {
        PairKey Key;
        bool Counted = false;  // counted in Touching
    };
    std::vector<ManifoldState> ManifoldStates;  // by the manifold's index in the dispatcher
    std::vector<PairKey> MaybeEnded;
    std::vector<btPersistentManifold*> Fresh;  // made since the last step's end
    std::vector<PairState> Begun;
    std::vector<std::pair<int, BodyRecord*>> ScratchOrdered;

    Impl() {
        Config = std::make_unique<btDefaultCollisionConfiguration>();
        Dispatcher = std::make_unique<ContactDispatcher>(Config.get());
        Dispatcher->World = this;
        Pairs = std::make_unique<IndexedPairCache>();
        Broadphase = std::make_unique<btDbvtBroadphase>(Pairs.get());
        Solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        World = std::make_unique<ActiveCollectingWorld>(Dispatcher.get(), Broadphase.get(), Solver.get(),
                                                        Config.get());
        World->Moved = &Stepped;
        World->setGravity(ToBt(Gravity));
        World->getSolverInfo().m_numIterations = PhysicsSettings::SOLVER_ITERATIONS;
        World->setForceUpdateAllAabbs(false);
        Filter.Layers = &Layers;
        World->getPairCache()->setOverlapFilterCallback(&Filter);
    }

    ~Impl() {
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
        for (TransformEntry* e : DirtyEntries) {
            if (e->Dead) delete e;
        }
        for (auto& [t, e] : EntryOf) {
            e->Target->SetWatcher(nullptr);
            delete e;
        }
    }

    // ------------------------------------------------------------ work lists

    TransformEntry& Watch(Transform& t) {
        auto it = EntryOf.find(&t);
        if (it != EntryOf.end()) return *it->second;
        auto* e = new TransformEntry;
        e->World = this;
        e->Target = &t;
        t.SetWatcher(e);
        EntryOf.emplace(&t, e);
        return *e;
    }

    void Unwatch(TransformEntry& e) {
        if (e.Body || !e.Colliders.empty()) return;
        e.Target->SetWatcher(nullptr);
        EntryOf.erase(e.Target);
        if (e.Queued) {
            e.Dead = true;  // the dirty list frees it
        } else {
            delete &e;
        }
    }

    void QueueCheck(ColliderRecord& r) {
        if (r.CheckQueued) return;
        r.CheckQueued = true;
        ColliderChecks.push_back(&r);
    }

    void QueueCheck(BodyRecord& b) {
        if (b.CheckQueued) return;
        b.CheckQueued = true;
        BodyChecks.push_back(&b);
    }

    void QueueDamping(BodyRecord& b) {
        if (b.DampingQueued) return;
        b.DampingQueued = true;
        PendingDamping.push_back(&b);
    }

    void QueueMove(BodyRecord& b) {
        if (b.MoveQueued) return;
        b.MoveQueued = true;
        PendingMoves.push_back(&b);
    }

    template <class T>
    static void Drop(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    // Takes a record out of every list it waits in, before it is freed.
    void Forget(ColliderRecord& r) {
        if (r.CheckQueued) Drop(ColliderChecks, &r);
        if (r.Entry) {
            Drop(r.Entry->Colliders, &r);
            TransformEntry* e = r.Entry;
            r.Entry = nullptr;
            Unwatch(*e);
        }
    }

    void Forget(BodyRecord& b) {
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

    // ------------------------------------------------------------ shapes

    static void AddHullPoints(btConvexHullShape& hull, const std::vector<Vector3>& points, Vector3 scale) {
        for (const Vector3& p : points) hull.addPoint(ToBt(Vector3::Scale(p, scale)), false);
        hull.recalcLocalAabb();
        hull.setMargin(HULL_MARGIN);
    }

    // Builds the record's shape; false when the collider has nothing to build from.
    bool BuildShape(ColliderRecord& r, bool asHull) {
        Collider& c = *r.Owner;
        r.Shape.reset();
        r.Mesh.reset();
        r.Built = true;
        r.ShapeVersion = c.ShapeVersion();
        r.ShapeScale = c.WorldScale();
        r.ShapeAsHull = false;
        switch (c.Kind()) {
            case Collider::ShapeKind::Box: {
                Vector3 he = static_cast<BoxCollider&>(c).WorldHalfExtents();
                he = {std::max(he.x, MIN_EXTENT), std::max(he.y, MIN_EXTENT), std::max(he.z, MIN_EXTENT)};
                r.Shape = std::make_unique<btBoxShape>(ToBt(he));
                break;
            }
            case Collider::ShapeKind::Sphere: {
                float radius = std::max(static_cast<SphereCollider&>(c).WorldRadius(), MIN_EXTENT);
                r.Shape = std::make_unique<btSphereShape>(radius);
                break;
            }
            case Collider::ShapeKind::ConvexMesh:
            case Collider::ShapeKind::TriangleMesh: {
                auto& mesh = static_cast<MeshCollider&>(c);
                // A vanishing scale (a shrink tween's end) keeps a sliver of the shape.
                auto keep = [](float v) { return std::fabs(v) >= MIN_EXTENT ? v : (v < 0 ? -MIN_EXTENT : MIN_EXTENT); };
                Vector3 raw = c.GetTransform().LossyScale();
                Vector3 scale{keep(raw.x), keep(raw.y), keep(raw.z)};
                if (mesh.Points().empty()) {
                    Log::Error("MeshCollider: the mesh has no points; the collider takes no part in physics", &c);
                    return false;
                }
                bool hull = mesh.Convex() || asHull;
                if (hull) {
                    auto shape = std::make_unique<btConvexHullShape>();
                    AddHullPoints(*shape, mesh.Points(), scale);
                    r.Shape = std::move(shape);
                    r.ShapeAsHull = !mesh.Convex();
                    break;
                }
                auto tri = std::make_unique<btTriangleMesh>();
                const auto& pts = mesh.Points();
                const auto& idx = mesh.Triangles();
                int n = static_cast<int>(pts.size());
                int triangles = 0;
                for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                    int a = idx[i], b = idx[i + 1], d = idx[i + 2];
                    if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                    tri->addTriangle(ToBt(Vector3::Scale(pts[static_cast<std::size_t>(a)], scale)),
                                     ToBt(Vector3::Scale(pts[static_cast<std::size_t>(b)], scale)),
                                     ToBt(Vector3::Scale(pts[static_cast<std::size_t>(d)], scale)), false);
                    ++triangles;
                }
                if (triangles == 0) {
                    Log::Error("MeshCollider: the mesh has no triangles; the collider takes no part in physics", &c);
                    return false;
                }
                r.Shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
                r.Mesh = std::move(tri);
                break;
            }
        }
        if (r.Shape) r.Shape->setUserPointer(&r.Ref);
        return r.Shape != nullptr;
    }

    // ------------------------------------------------------------ bodies

    // The body of the nearest transform, the collider's own or an ancestor's,
    // that carries one of this world's bodies. Every body's transform is
    // watched by its entry, so only watched transforms need a look.
    BodyRecord* FindBody(const Collider& c) const {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
            Transform::Watcher* watcher = t->GetWatcher();
            if (!watcher) continue;
            const auto* entry = dynamic_cast<const TransformEntry*>(watcher);
            if (entry && entry->World == this && entry->Body) return entry->Body;
        }
        return nullptr;
    }

    // Takes a body out of the library's world and off every shape it used.
    void Unbuild(BodyRecord& b) {
        if (b.InWorld) {
            World->removeRigidBody(b.Body.get());
            b.InWorld = false;
        }
        b.Body->setCollisionShape(b.Empty.get());
        b.Compound.reset();
        b.ShapeDirty = true;
        QueueCheck(b);
    }

    btTransform LocalPose(const BodyRecord& b, const ColliderRecord& r) const {
        const Collider& c = *r.Owner;
        if (&c.Object() == &b.Owner->Object()) {
            return btTransform(btQuaternion::getIdentity(),
                               ToBt(Vector3::Scale(LocalCenter(c), c.GetTransform().LossyScale())));
        }
        return BodyPose(*b.Owner).inverse() * ColliderPose(c);
    }

    void ApplyMass(BodyRecord& b) {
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

    void ApplySettings(BodyRecord& b) {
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

    void Rebuild(BodyRecord& b) {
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

    void Teleport(BodyRecord& b) {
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

    // ------------------------------------------------------------ colliders

    void PlaceOwnObject(ColliderRecord& r) {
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

    void Detach(ColliderRecord& r) {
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

    void Attach(ColliderRecord& r, BodyRecord* body, bool trigger) {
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

    void UpdatePose(ColliderRecord& r) {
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

    // ------------------------------------------------------------ sync

    void Refresh() {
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
    void CheckCollider(ColliderRecord& r) {
        Collider& c = *r.Owner;
        std::uint64_t v = c.GetTransform().Version();
        bool moved = v != r.SyncedVersion;
        bool shapeChanged = !r.Built || c.ShapeVersion() != r.ShapeVersion;
        if (moved && !shapeChanged && c.WorldScale() != r.ShapeScale) shapeChanged = true;
        BodyRecord* want = FindBody(c);
        bool asHull = want && !want->Owner->IsKinematic() && c.Kind() == Collider::ShapeKind::TriangleMesh;
        if (r.Built && asHull != r.ShapeAsHull) shapeChanged = true;
        const bool stays = want == r.Body && c.IsTrigger() == r.Trigger;
        if (stays && shapeChanged && r.Built && r.Shape && r.Object && r.ObjectInWorld && !r.InSolids &&
            (c.Kind() == Collider::ShapeKind::Box || c.Kind() == Collider::ShapeKind::Sphere)) {
            // A box or sphere on its own object that only changed its size (a
            // crash trigger stretched with the car's speed every frame) keeps
            // its place in the world and its pairs: the new shape replaces the
            // old one in place instead of the object leaving and re-entering.
            if (c.Kind() == Collider::ShapeKind::Box) {
                // The same box object takes the new extents, as a fresh one would have them.
                r.ShapeVersion = c.ShapeVersion();
                r.ShapeScale = c.WorldScale();
                Vector3 he = static_cast<BoxCollider&>(c).WorldHalfExtents();
                he = {std::max(he.x, MIN_EXTENT), std::max(he.y, MIN_EXTENT), std::max(he.z, MIN_EXTENT)};
                static_cast<btBoxShape&>(*r.Shape) = btBoxShape(ToBt(he));
            } else {
                BuildShape(r, asHull);
                r.Object->setCollisionShape(r.Shape.get());
            }
            if (moved) {
                PlaceOwnObject(r);
            } else {
                World->updateSingleAabb(r.Object.get());
            }
            r.SyncedVersion = v;
            return;
        }
        if (!stays || shapeChanged || (!r.Object && !r.InSolids)) {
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

    void ApplyMoves() {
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
    void SweepAgainstStatics(float step) {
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
    void SweepShape(const btCollisionShape* shape, const btTransform& pose, const btVector3& motion, int layer,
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

    void Damp(BodyRecord& b, float step) {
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

    void ApplyDamping(float step) {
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
    void WriteBack(BodyRecord& b) {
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
    void SyncBack() {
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

    // ------------------------------------------------------------ contacts

    // The collider of a contact side: the object's own collider, or the body's child by index.
    ColliderRecord* SideCollider(const PhysicsRef* ref, int childIndex) const {
        if (!ref) return nullptr;
        if (ref->Collider) return ref->Collider;
        BodyRecord* b = ref->Body;
        if (!b || b->Solids.empty()) return nullptr;
        if (b->Compound && childIndex >= 0 && childIndex < static_cast<int>(b->Solids.size()))
            return b->Solids[static_cast<std::size_t>(childIndex)];
        return b->Solids.front();
    }

    // A manifold the step looked at (or one made since the last step): its
    // pair begins once one of its points touches, and stays while the
    // manifold keeps any point. One pair per manifold: the library keeps one
    // per pair of shapes (a compound's children get one each), named by its
    // first point.
    void Visit(const btPersistentManifold& m) {
        int n = m.getNumContacts();
        ManifoldState& state = StateOf(m);
        if (state.Counted) {
            if (n == 0) Uncount(state);
            return;
        }
        if (n == 0) return;
        const btManifoldPoint& first = m.getContactPoint(0);
        ColliderRecord* c0 = SideCollider(RefOf(m.getBody0()), first.m_index0);
        ColliderRecord* c1 = SideCollider(RefOf(m.getBody1()), first.m_index1);
        if (!c0 || !c1 || c0 == c1) return;
        bool swap = c0->Seq > c1->Seq;
        ColliderRecord* a = swap ? c1 : c0;
        ColliderRecord* b = swap ? c0 : c1;
        PairKey key{a->Seq, b->Seq};
        auto touching = Touching.find(key);
        if (touching != Touching.end()) {
            ++touching->second;
            state = {key, true};
            return;
        }
        float nearest = first.getDistance();
        for (int k = 1; k < n; ++k) nearest = std::min(nearest, m.getContactPoint(k).getDistance());
        if (nearest > BEGIN_DISTANCE) return;  // close, not yet touching
        Touching.emplace(key, 1);
        state = {key, true};
        PairState s;
        s.Key = key;
        s.A = a->Self;
        s.B = b->Self;
        s.BodyA = a->Body ? a->Body->Self : Handle<RigidBody>();
        s.BodyB = b->Body ? b->Body->Self : Handle<RigidBody>();
        s.Trigger = a->Trigger || b->Trigger;
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m.getContactPoint(k);
            // normalWorldOnB points from body 1 toward body 0; A is body 1 when swapped.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            if (swap) normal = -normal;
            Vector3 mid = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
            s.Points.push_back({mid, normal, pt.getDistance()});
        }
        Begun.push_back(std::move(s));
    }

    void Uncount(ManifoldState& state) {
        auto touching = Touching.find(state.Key);
        if (touching != Touching.end() && --touching->second <= 0) MaybeEnded.push_back(state.Key);
        state.Counted = false;
    }

    // The state of a manifold sits at the manifold's own index in the
    // dispatcher's list, kept in step with it as manifolds come and go.
    ManifoldState& StateOf(const btPersistentManifold& m) {
        auto i = static_cast<std::size_t>(m.m_index1a);
        if (i >= ManifoldStates.size()) ManifoldStates.resize(i + 1);
        return ManifoldStates[i];
    }

    void ManifoldMade(btPersistentManifold* m) {
        StateOf(*m) = ManifoldState{};
        Fresh.push_back(m);
    }

    // Called before the dispatcher moves its last manifold into the freed place.
    void ManifoldReleased(btPersistentManifold* m) {
        if (!Fresh.empty()) Drop(Fresh, m);
        ManifoldState& state = StateOf(*m);
        if (state.Counted) Uncount(state);
        std::size_t last = static_cast<std::size_t>(Dispatcher->getNumManifolds() - 1);
        if (last < ManifoldStates.size()) {
            state = ManifoldStates[last];
            ManifoldStates[last] = ManifoldState{};
        }
    }

    void CollectContacts() {
        // Manifolds made outside the pair visits (contacts the step predicted for fast bodies).
        for (btPersistentManifold* m : Fresh) Visit(*m);
        Fresh.clear();
        for (const PairKey& key : MaybeEnded) {
            auto touching = Touching.find(key);
            if (touching != Touching.end() && touching->second <= 0) Touching.erase(touching);
        }
        MaybeEnded.clear();
        if (Begun.empty()) return;
        // Stable order: by the pair's entry numbers.
        std::vector<PairState> reports;
        reports.swap(Begun);
        std::stable_sort(reports.begin(), reports.end(),
                         [](const PairState& x, const PairState& y) { return x.Key < y.Key; });
        for (const PairState& p : reports) Report(p);
    }

    static SceneObject* SideObject(Collider& c, const Handle<RigidBody>& body) {
        if (RigidBody* rb = body.Get()) return &rb->Object();
        return &c.Object();
    }

    template <class F>
    static void Deliver(SceneObject& object, F&& call) {
        std::vector<Handle<Component>> receivers;
        for (const auto& comp : object.Components()) {
            Component* c = comp.get();
            if (!c->IsActiveAndEnabled() || c->PendingDestroy()) continue;
            if (dynamic_cast<ContactReceiver*>(c)) receivers.emplace_back(c);
        }
        for (const auto& h : receivers) {
            Component* c = h.Get();
            if (!c || !c->IsActiveAndEnabled() || c->PendingDestroy()) continue;
            auto* receiver = dynamic_cast<ContactReceiver*>(c);
            Application::Guard(c, [&] { call(*receiver); });
        }
    }

    static Collision MakeCollision(Collider& self, Collider& other, const Handle<RigidBody>& otherBody,
                                   const std::vector<ContactPoint>& points, bool flip) {
        Collision col;
        col.Collider = &other;
        col.ThisCollider = &self;
        col.RigidBody = otherBody.Get();
        col.Transform = col.RigidBody ? &col.RigidBody->GetTransform() : &other.GetTransform();
        col.Object = &col.Transform->Object();
        col.Contacts = points;
        if (flip) {
            for (ContactPoint& p : col.Contacts) p.Normal = -p.Normal;
        }
        return col;
    }

    void Report(const PairState& p) {
        Collider* a = p.A.Get();
        Collider* b = p.B.Get();
        if (!a || !b) return;
        if (p.Trigger) {
            Deliver(*SideObject(*a, p.BodyA), [&](ContactReceiver& r) {
                if (Collider* other = p.B.Get()) PhysicsWorld::DeliverTrigger(r, *other);
            });
            a = p.A.Get();
            if (!a) return;
            Deliver(*SideObject(*b, p.BodyB), [&](ContactReceiver& r) {
                if (Collider* other = p.A.Get()) PhysicsWorld::DeliverTrigger(r, *other);
            });
            return;
        }
        Collision forA = MakeCollision(*a, *b, p.BodyB, p.Points, false);
        Collision forB = MakeCollision(*b, *a, p.BodyA, p.Points, true);
        Deliver(*SideObject(*a, p.BodyA), [&](ContactReceiver& r) {
            if (p.A.Get() && p.B.Get()) PhysicsWorld::DeliverCollision(r, forA);
        });
        if (!p.A.Get() || !p.B.Get()) return;
        Deliver(*SideObject(*b, p.BodyB), [&](ContactReceiver& r) {
            if (p.A.Get() && p.B.Get()) PhysicsWorld::DeliverCollision(r, forB);
        });
    }

    // ------------------------------------------------------------ joints

    void TryMakeJoint(JointRecord& j) {
        Joint& joint = *j.Owner;
        RigidBody* own = joint.Body();
        if (!own || !own->_record || !own->_record->InWorld) return;
        BodyRecord* a = own->_record;
        BodyRecord* b = nullptr;
        if (!joint.ConnectedBody.IsUnset()) {
            RigidBody* other = joint.ConnectedBody.Get();
            if (!other || !other->_record || !other->_record->InWorld) return;
            b = other->_record;
            if (b == a) {
                if (!j.Refused) Log::Error("Joint: a joint cannot connect a rigid body to itself", &joint);
                j.Refused = true;
                return;
            }
        }
        const Transform& t = joint.GetTransform();
        btMatrix3x3 basis = btMatrix3x3::getIdentity();
        if (joint.Kind() == Joint::JointKind::Character) {
            const auto& cj = static_cast<const CharacterJoint&>(joint);
            Vector3 x = (t.Rotation() * cj.Axis).Normalized();
            if (x == Vector3{}) x = t.Right();
            Vector3 y = Vector3::ProjectOnPlane(t.Rotation() * cj.SwingAxis, x).Normalized();
            if (y == Vector3{}) y = Vector3::ProjectOnPlane(t.Up(), x).Normalized();
            if (y == Vector3{}) y = Vector3::ProjectOnPlane(t.Forward(), x).Normalized();
            Vector3 z = Vector3::Cross(x, y);
            basis.setValue(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        } else {
            basis.setRotation(ToBt(t.Rotation()));
        }
        btTransform frame(basis, ToBt(t.TransformPoint(joint.Anchor)));
        // The cone-twist limit is symmetric about its frame's zero, so an
        // uneven twist range turns this body's frame to the middle of the range.
        btTransform frameA = frame;
        float twistSpan = 0.0f;
        if (joint.Kind() == Joint::JointKind::Character) {
            const auto& cj = static_cast<const CharacterJoint&>(joint);
            const float low = std::min(cj.LowTwistLimit, cj.HighTwistLimit);
            const float high = std::max(cj.LowTwistLimit, cj.HighTwistLimit);
            twistSpan = (high - low) * 0.5f;
            frameA.setBasis(basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -(low + high) * 0.5f * Math::Deg2Rad)));
        }
        btTransform inA = a->Body->getWorldTransform().inverse() * frameA;
        btTransform inB = b ? b->Body->getWorldTransform().inverse() * frame : frame;
        btRigidBody& bodyB = b ? *b->Body : btTypedConstraint::getFixedBody();
        if (joint.Kind() == Joint::JointKind::Character) {
            const auto& cj = static_cast<const CharacterJoint&>(joint);
            auto cone = std::make_unique<btConeTwistConstraint>(*a->Body, bodyB, inA, inB);
            cone->setLimit(std::fabs(cj.Swing1Limit) * Math::Deg2Rad, std::fabs(cj.Swing2Limit) * Math::Deg2Rad,
                           twistSpan * Math::Deg2Rad);
            j.Constraint = std::move(cone);
        } else {
            j.Constraint = std::make_unique<btFixedConstraint>(*a->Body, bodyB, inA, inB);
        }
        World->addConstraint(j.Constraint.get(), true);
        j.A = a;
        j.B = b;
        a->Joints.push_back(&j);
        if (b) b->Joints.push_back(&j);
    }

    void BreakJoint(JointRecord& j) {
        if (!j.Constraint) return;
        World->removeConstraint(j.Constraint.get());
        j.Constraint.reset();
        for (BodyRecord* b : {j.A, j.B}) {
            if (b) b->Joints.erase(std::remove(b->Joints.begin(), b->Joints.end(), &j), b->Joints.end());
        }
        j.A = j.B = nullptr;
    }

    // ------------------------------------------------------------ queries

    struct Candidate {
        ColliderRecord* Record;
        btCollisionObject* Object;
    };

    void Expand(const std::vector<const btCollisionObject*>& objects, std::vector<Candidate>& out) const {
        for (const btCollisionObject* o : objects) {
            const PhysicsRef* ref = RefOf(o);
            if (!ref) continue;
            auto* obj = const_cast<btCollisionObject*>(o);
            if (ref->Collider) {
                out.push_back({ref->Collider, obj});
            } else if (ref->Body) {
                for (ColliderRecord* s : ref->Body->Solids) out.push_back({s, obj});
            }
        }
    }

    static bool Accept(const ColliderRecord& r, int mask, bool hitTriggers) {
        if (!r.Shape) return false;
        if (r.Trigger && !hitTriggers) return false;
        return LayerInMask(r.Owner->Object().Layer(), mask);
    }

    struct RayResult {
        float Distance = 0;
        Vector3 Normal;
    };

    static std::optional<RayResult> RayBox(const BoxCollider& box, Vector3 from, Vector3 dir, float length) {
        Vector3 he = box.WorldHalfExtents();
        Vector3 c = box.WorldCenter(box.Center());
        Quaternion inv = Quaternion::Inverse(box.GetTransform().Rotation());
        Vector3 o = inv * (from - c);
        Vector3 u = inv * dir;
        float o3[3] = {o.x, o.y, o.z}, u3[3] = {u.x, u.y, u.z}, h3[3] = {he.x, he.y, he.z};
        if (std::fabs(o.x) <= he.x && std::fabs(o.y) <= he.y && std::fabs(o.z) <= he.z) return std::nullopt;
        float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
        int axis = -1;
        float sign = 0;
        for (int i = 0; i < 3; ++i) {
            if (std::fabs(u3[i]) < 1e-12f) {
                if (std::fabs(o3[i]) > h3[i]) return std::nullopt;
                continue;
            }
            float t1 = (-h3[i] - o3[i]) / u3[i];
            float t2 = (h3[i] - o3[i]) / u3[i];
            float s = -1;  // entering through the -h face
            if (t1 > t2) {
                std::swap(t1, t2);
                s = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = s;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) return std::nullopt;
        }
        if (axis < 0 || tmin < 0 || tmin > length) return std::nullopt;
        Vector3 n{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
        return RayResult{tmin, box.GetTransform().Rotation() * n};
    }

    static std::optional<float> RaySphereT(Vector3 from, Vector3 dir, Vector3 centre, float radius) {
        Vector3 o = from - centre;
        float b = Vector3::Dot(o, dir);
        float c = o.SqrMagnitude() - radius * radius;
        if (c <= 0) return std::nullopt;  // starts inside
        float disc = b * b - c;
        if (disc < 0) return std::nullopt;
        float t = -b - std::sqrt(disc);
        if (t < 0) return std::nullopt;
        return t;
    }

    std::optional<RayResult> RayCollider(const Candidate& cand, Vector3 from, Vector3 dir, float length) const {
        const Collider& c = *cand.Record->Owner;
        switch (c.Kind()) {
            case Collider::ShapeKind::Box: return RayBox(static_cast<const BoxCollider&>(c), from, dir, length);
            case Collider::ShapeKind::Sphere: {
                const auto& s = static_cast<const SphereCollider&>(c);
                Vector3 centre = s.WorldCenter(s.Center());
                auto t = RaySphereT(from, dir, centre, s.WorldRadius());
                if (!t || *t > length) return std::nullopt;
                return RayResult{*t, (from + dir * *t - centre).Normalized()};
            }
            default: {
                btVector3 a = ToBt(from), b = ToBt(from + dir * length);
                btCollisionWorld::ClosestRayResultCallback cb(a, b);
                btTransform ta(btQuaternion::getIdentity(), a), tb(btQuaternion::getIdentity(), b);
                btCollisionWorld::rayTestSingle(ta, tb, cand.Object, cand.Record->Shape.get(), ColliderPose(c), cb);
                if (!cb.hasHit()) return std::nullopt;
                Vector3 n = FromBt(cb.m_hitNormalWorld).Normalized();
                if (Vector3::Dot(n, dir) > 0) n = -n;
                return RayResult{cb.m_closestHitFraction * length, n};
            }
        }
    }

    static RaycastHit MakeHit(ColliderRecord& r, Vector3 point, Vector3 normal, float distance) {
        RaycastHit hit;
        hit.Point = point;
        hit.Normal = normal;
        hit.Distance = distance;
        hit.Collider = r.Owner;
        hit.RigidBody = r.Body ? r.Body->Owner : nullptr;
        hit.Transform = hit.RigidBody ? &hit.RigidBody->GetTransform() : &r.Owner->GetTransform();
        return hit;
    }
};

void TransformEntry::TransformChanged(Transform&) {
    if (Queued) return;
    Queued = true;
    World->DirtyEntries.push_back(this);
}

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    World->ManifoldMade(m);
    return m;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    World->ManifoldReleased(manifold);
    btCollisionDispatcher::releaseManifold(manifold);
}

void ContactDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                     const btDispatcherInfo& info) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A sleeping pair: the library's own callback would leave it as it is too
    // (it needs an awake side), so neither it nor its contacts are looked at.
    if (!o0->isActive() && !o1->isActive()) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (!pair.m_algorithm) return;
    auto& self = static_cast<ContactDispatcher&>(dispatcher);
    self.Scratch.resize(0);
    pair.m_algorithm->getAllContactManifolds(self.Scratch);
    for (int i = 0; i < self.Scratch.size(); ++i) self.World->Visit(*self.Scratch[i]);
}

// ---------------------------------------------------------------- world

PhysicsWorld& PhysicsWorld::Current() {
    Application& app = Application::Current();
    WorldHolder& holder = AppStatic<WorldHolder>();
    if (!holder.World) {
        holder.World = std::make_unique<PhysicsWorld>();
        PhysicsWorld* world = holder.World.get();
        app.AddFrameHook(FrameStage::PhysicsWorld, [world](float step) { world->Step(step); });
    }
    return *holder.World;
}

PhysicsWorld* PhysicsWorld::Existing() { return AppStatic<WorldHolder>().World.get(); }

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) { _impl->Owner = this; }

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::DeliverTrigger(ContactReceiver& receiver, Collider& other) { receiver.OnTriggerBegin(other); }

void PhysicsWorld::DeliverCollision(ContactReceiver& receiver, const Collision& collision) {
    receiver.OnCollisionBegin(collision);
}

void PhysicsWorld::Step(float stepLength) {
    if (!(stepLength > 0) || !std::isfinite(stepLength)) return;
    Impl& w = *_impl;
    PartTimer timer(_stepTiming);
    w.Refresh();
    w.ApplyMoves();
    w.ApplyDamping(stepLength);
    timer.Mark(_stepTimes.Sync);
    w.SweepAgainstStatics(stepLength);
    timer.Mark(_stepTimes.Sweep);
    w.World->stepSimulation(stepLength, 0, stepLength);
    timer.Mark(_stepTimes.Library);
    w.SyncBack();
    timer.Mark(_stepTimes.SyncBack);
    w.CollectContacts();
    timer.Mark(_stepTimes.Contacts);
    if (_stepTiming) ++_stepTimes.Steps;
}

void PhysicsWorld::SyncTransforms() { _impl->Refresh(); }

Vector3 PhysicsWorld::Gravity() const { return _impl->Gravity; }

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= LayerCollisionMatrix::LAYERS || layer2 < 0 || layer2 >= LayerCollisionMatrix::LAYERS) {
        Log::Error(LayerCollisionMatrix::BAD_LAYER_ERROR);
        return;
    }
    _impl->Layers.Set(layer1, layer2, ignore);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
    return _impl->Layers.Ignores(layer1, layer2);
}

void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!IsFinite(gravity)) {
        Log::Error("Physics: gravity must be finite; kept as it was");
        return;
    }
    Impl& w = *_impl;
    w.Gravity = gravity;
    w.World->setGravity(ToBt(gravity));
    for (auto& b : w.Bodies) {
        if (b->Owner->UseGravity()) b->Body->setGravity(ToBt(gravity));
        if (b->InWorld && !b->Kinematic) b->Body->activate(true);
    }
}

int PhysicsWorld::ColliderCount() const { return static_cast<int>(_impl->Colliders.size()); }
int PhysicsWorld::BodyCount() const { return static_cast<int>(_impl->Bodies.size()); }
int PhysicsWorld::JointCount() const {
    return static_cast<int>(std::count_if(_impl->Joints.begin(), _impl->Joints.end(),
                                          [](const auto& j) { return j->Constraint != nullptr; }));
}

// ---------------------------------------------------------------- entry and exit

void PhysicsWorld::Add(Collider& collider) {
    if (collider._record) return;
    Impl& w = *_impl;
    auto rec = std::make_unique<ColliderRecord>();
    rec->Owner = &collider;
    rec->Self = Handle<Collider>(&collider);
    rec->Seq = w.NextSeq++;
    rec->Ref.Collider = rec.get();
    collider._record = rec.get();
    collider._world = this;
    TransformEntry& entry = w.Watch(collider.GetTransform());
    entry.Colliders.push_back(rec.get());
    rec->Entry = &entry;
    w.QueueCheck(*rec);
    w.Colliders.push_back(std::move(rec));
}

void PhysicsWorld::Remove(Collider& collider) {
    ColliderRecord* r = collider._record;
    if (!r) return;
    Impl& w = *_impl;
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
    BodyRecord& b = *body._record;
    // The colliders of its object and descendants may belong to it now.
    std::vector<const SceneObject*> stack{&body.Object()};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        for (const auto& comp : o->Components()) {
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->_record && c->_world == this)
                w.QueueCheck(*c->_record);
        }
        for (const Transform* child : o->GetTransform().Children()) stack.push_back(&child->Object());
    }
    // Enter at once, so the body can be pushed and read in the handler that enabled it.
    w.Rebuild(b);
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
    std::vector<JointRecord*> joints = b->Joints;
    for (JointRecord* j : joints) {
        w.BreakJoint(*j);
        w.PendingJoints.push_back(j);  // it may connect again once its bodies are back
    }
    // Its colliders go to the next body up, or become static, at the next refresh.
    for (ColliderRecord* r : b->Members) {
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
    Impl::Drop(w.PendingJoints, j);
    joint._record = nullptr;
    joint._world = nullptr;
    w.Joints.erase(std::remove_if(w.Joints.begin(), w.Joints.end(), [j](const auto& p) { return p.get() == j; }),
                   w.Joints.end());
}

void PhysicsWorld::BodyChanged(RigidBody& body) {
    BodyRecord* b = body._record;
    if (!b) return;
    Impl& w = *_impl;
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
    if (body._record) _impl->QueueMove(*body._record);
}

void PhysicsWorld::DragChanged(RigidBody& body) {
    if (body._record) _impl->QueueDamping(*body._record);
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                                QueryTriggerMode triggers, const Transform* ignored) {
    Impl& w = *_impl;
    w.Refresh();
    if (!IsFinite(origin) || !IsFinite(direction) || std::isnan(maxDistance) || !(maxDistance > 0))
        return std::nullopt;
    Vector3 dir = direction.Normalized();
    if (dir == Vector3{}) return std::nullopt;
    float length = std::min(maxDistance, PhysicsSettings::MAX_QUERY_DISTANCE);
    bool hitTriggers = triggers == QueryTriggerMode::Collide ||
                       (triggers == QueryTriggerMode::UseGlobal && _queriesHitTriggers);
    std::vector<const btCollisionObject*> objects;
    CollectRay ray(ToBt(origin), ToBt(origin + dir * length));
    ray.Out = &objects;
    w.Broadphase->rayTest(ToBt(origin), ToBt(origin + dir * length), ray);
    std::vector<Impl::Candidate> cands;
    w.Expand(objects, cands);
    const Impl::Candidate* best = nullptr;
    Impl::RayResult bestHit;
    for (const auto& c : cands) {
        if (!Impl::Accept(*c.Record, layerMask, hitTriggers)) continue;
        if (ignored && c.Record->Owner->GetTransform().IsChildOf(ignored)) continue;
        auto hit = w.RayCollider(c, origin, dir, length);
        if (!hit) continue;
        if (!best || hit->Distance < bestHit.Distance ||
            (hit->Distance == bestHit.Distance && c.Record->Seq < best->Record->Seq)) {
            best = &c;
            bestHit = *hit;
        }
    }
    if (!best) return std::nullopt;
    return Impl::MakeHit(*best->Record, origin + dir * bestHit.Distance, bestHit.Normal, bestHit.Distance);
}

int PhysicsWorld::OverlapSphere(Vector3 centre, float radius, Collider** buffer, int capacity, int layerMask,
                                QueryTriggerMode triggers) {
    Impl& w = *_impl;
    w.Refresh();
    if (capacity > 0 && !buffer) {
        Log::Error("Physics: a query was given no buffer");
        return 0;
    }
    if (!IsFinite(centre) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("Physics: a sphere query needs a finite centre and a radius of 0 or more");
        return 0;
    }
    if (capacity <= 0) return 0;
    bool hitTriggers = triggers == QueryTriggerMode::Collide ||
                       (triggers == QueryTriggerMode::UseGlobal && _queriesHitTriggers);
    std::vector<const btCollisionObject*> objects;
    CollectAabb box;
    box.Out = &objects;
    btVector3 r(radius, radius, radius);
    w.Broadphase->aabbTest(ToBt(centre) - r, ToBt(centre) + r, box);
    std::vector<Impl::Candidate> cands;
    w.Expand(objects, cands);
    std::vector<std::pair<float, ColliderRecord*>> found;
    for (const auto& c : cands) {
        if (!Impl::Accept(*c.Record, layerMask, hitTriggers)) continue;
        float d = Vector3::Distance(c.Record->Owner->ClosestPoint(centre), centre);
        if (d <= radius) found.emplace_back(d, c.Record);
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->Seq < b.second->Seq;
    });
    int n = std::min(capacity, static_cast<int>(found.size()));
    for (int i = 0; i < n; ++i) buffer[i] = found[static_cast<std::size_t>(i)].second->Owner;
    return n;
}

int PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit* buffer, int capacity,
                             float maxDistance, int layerMask, QueryTriggerMode triggers) {
    Impl& w = *_impl;
    w.Refresh();
    if (capacity > 0 && !buffer) {
        Log::Error("Physics: a query was given no buffer");
        return 0;
    }
    if (!IsFinite(origin) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("Physics: a sphere query needs a finite centre and a radius of 0 or more");
        return 0;
    }
    if (capacity <= 0 || !IsFinite(direction) || std::isnan(maxDistance) || !(maxDistance >= 0)) return 0;
    Vector3 dir = direction.Normalized();
    if (dir == Vector3{}) return 0;
    float length = std::min(maxDistance, PhysicsSettings::MAX_QUERY_DISTANCE);
    bool hitTriggers = triggers == QueryTriggerMode::Collide ||
                       (triggers == QueryTriggerMode::UseGlobal && _queriesHitTriggers);
    Vector3 end = origin + dir * length;
    btVector3 r(radius, radius, radius);
    btVector3 lo = ToBt(origin), hi = ToBt(origin);
    lo.setMin(ToBt(end));
    hi.setMax(ToBt(end));
    std::vector<const btCollisionObject*> objects;
    CollectAabb box;
    box.Out = &objects;
    w.Broadphase->aabbTest(lo - r, hi + r, box);
    std::vector<Impl::Candidate> cands;
    w.Expand(objects, cands);
    btSphereShape sphere(std::max(radius, MIN_EXTENT));
    btTransform from(btQuaternion::getIdentity(), ToBt(origin)), to(btQuaternion::getIdentity(), ToBt(end));
    struct Found {
        float Distance;
        ColliderRecord* Record;
        Vector3 Point, Normal;
    };
    std::vector<Found> found;
    for (const auto& c : cands) {
        ColliderRecord& rec = *c.Record;
        if (!Impl::Accept(rec, layerMask, hitTriggers)) continue;
        const Collider& col = *rec.Owner;
        Vector3 nearest = col.ClosestPoint(origin);
        if (Vector3::Distance(nearest, origin) <= radius) {
            found.push_back({0, &rec, nearest, -dir});
            continue;
        }
        if (length <= 0) continue;
        if (col.Kind() == Collider::ShapeKind::Sphere) {
            const auto& s = static_cast<const SphereCollider&>(col);
            Vector3 centre = s.WorldCenter(s.Center());
            float sr = s.WorldRadius();
            auto t = Impl::RaySphereT(origin, dir, centre, sr + radius);
            if (!t || *t > length) continue;
            Vector3 n = (origin + dir * *t - centre).Normalized();
            found.push_back({*t, &rec, centre + n * sr, n});
            continue;
        }
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&sphere, from, to, c.Object, rec.Shape.get(), ColliderPose(col), cb, 0);
        if (!cb.hasHit()) continue;
        Vector3 n = FromBt(cb.m_hitNormalWorld).Normalized();
        if (Vector3::Dot(n, dir) > 0) n = -n;
        found.push_back({cb.m_closestHitFraction * length, &rec, FromBt(cb.m_hitPointWorld), n});
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return a.Distance != b.Distance ? a.Distance < b.Distance : a.Record->Seq < b.Record->Seq;
    });
    int n = std::min(capacity, static_cast<int>(found.size()));
    for (int i = 0; i < n; ++i) {
        const Found& f = found[static_cast<std::size_t>(i)];
        buffer[i] = Impl::MakeHit(*f.Record, f.Point, f.Normal, f.Distance);
    }
    return n;
}

}  // namespace Engine
