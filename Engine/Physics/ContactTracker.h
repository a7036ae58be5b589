#pragma once
// Private to Engine/Physics: which pairs of colliders are in touch, and the contact-begin reports made from them.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Engine/Physics/BulletBridge.h"
#include "Engine/Physics/Collision.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {

class SceneObject;

struct PairKeyHash {
    std::size_t operator()(const std::pair<std::uint64_t, std::uint64_t>& k) const {
        return std::hash<std::uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
};

// Keeps the state of every contact manifold the library makes, as the step
// visits it: only pairs with an awake side are visited, so sleeping contacts
// cost nothing. A pair begins when one of its manifolds first touches; the
// pairs that began in a step are reported after it, in entry order.
struct PhysicsWorld::ContactTracker {
    btCollisionDispatcher* Dispatcher = nullptr;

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

    ColliderRecord* SideCollider(const PhysicsRef* ref, int childIndex) const;
    void Visit(const btPersistentManifold& m);
    void Uncount(ManifoldState& state);
    ManifoldState& StateOf(const btPersistentManifold& m);
    void ManifoldMade(btPersistentManifold* m);
    void ManifoldReleased(btPersistentManifold* m);
    void CollectContacts();
    static SceneObject* SideObject(Collider& c, const Handle<RigidBody>& body);
    static Collision MakeCollision(Collider& self, Collider& other, const Handle<RigidBody>& otherBody,
                                   const std::vector<ContactPoint>& points, bool flip);
    void Report(const PairState& p);
};

}  // namespace Engine
