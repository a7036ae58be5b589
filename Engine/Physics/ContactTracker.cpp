// Keeps the contact manifolds of the step's awake pairs, which pairs of colliders are in touch, and reports the pairs that began.
#include <algorithm>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/ContactReceiver.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {
namespace {

// A pair begins once one of its points is this close (or overlapping); it
// stays a pair while the library keeps any point for it.
constexpr float BEGIN_DISTANCE = 0.0f;

template <class F>
void Deliver(SceneObject& object, F&& call) {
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

}  // namespace

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) {
    btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
    Tracker->ManifoldMade(m);
    return m;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    Tracker->ManifoldReleased(manifold);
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
    for (int i = 0; i < self.Scratch.size(); ++i) self.Tracker->Visit(*self.Scratch[i]);
}

// The collider of a contact side: the object's own collider, or the body's child by index.
ColliderRecord* PhysicsWorld::ContactTracker::SideCollider(const PhysicsRef* ref, int childIndex) const {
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
void PhysicsWorld::ContactTracker::Visit(const btPersistentManifold& m) {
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

void PhysicsWorld::ContactTracker::Uncount(ManifoldState& state) {
    auto touching = Touching.find(state.Key);
    if (touching != Touching.end() && --touching->second <= 0) MaybeEnded.push_back(state.Key);
    state.Counted = false;
}

// The state of a manifold sits at the manifold's own index in the
// dispatcher's list, kept in step with it as manifolds come and go.
PhysicsWorld::ContactTracker::ManifoldState& PhysicsWorld::ContactTracker::StateOf(const btPersistentManifold& m) {
    auto i = static_cast<std::size_t>(m.m_index1a);
    if (i >= ManifoldStates.size()) ManifoldStates.resize(i + 1);
    return ManifoldStates[i];
}

void PhysicsWorld::ContactTracker::ManifoldMade(btPersistentManifold* m) {
    StateOf(*m) = ManifoldState{};
    Fresh.push_back(m);
}

// Called before the dispatcher moves its last manifold into the freed place.
void PhysicsWorld::ContactTracker::ManifoldReleased(btPersistentManifold* m) {
    if (!Fresh.empty()) Drop(Fresh, m);
    ManifoldState& state = StateOf(*m);
    if (state.Counted) Uncount(state);
    std::size_t last = static_cast<std::size_t>(Dispatcher->getNumManifolds() - 1);
    if (last < ManifoldStates.size()) {
        state = ManifoldStates[last];
        ManifoldStates[last] = ManifoldState{};
    }
}

void PhysicsWorld::ContactTracker::CollectContacts() {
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

SceneObject* PhysicsWorld::ContactTracker::SideObject(Collider& c, const Handle<RigidBody>& body) {
    if (RigidBody* rb = body.Get()) return &rb->Object();
    return &c.Object();
}

Collision PhysicsWorld::ContactTracker::MakeCollision(Collider& self, Collider& other, const Handle<RigidBody>& otherBody,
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

void PhysicsWorld::ContactTracker::Report(const PairState& p) {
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

}  // namespace Engine
