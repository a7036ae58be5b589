// Answers the world's queries: nearest ray hit, sphere overlap and sphere cast, each through the broad phase.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Physics/SphereCollider.h"

namespace Engine {
namespace {

// Queries take pending transform writes in first, then check their input, collect world objects
// whose bounds meet the ray or box, expand those into single colliders and drop the ones the layer
// mask or trigger mode excludes. The bounds are only a coarse sieve; an exact test per collider
// decides. Distances are measured along a normalized direction, so every helper that takes a
// direction expects unit length. Equal distances are settled by the collider's entry number, which
// keeps results independent of the order in which the broad phase visits objects.
bool LayerInMask(int layer, int mask) {
    return ((static_cast<std::uint32_t>(mask) >> static_cast<std::uint32_t>(layer & 31)) & 1u) != 0;
}

// Broadphase visitors.
struct CollectAabb : btBroadphaseAabbCallback {
    // Must be set before the test starts, since process writes through it unchecked.
    std::vector<const btCollisionObject*>* Out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        Out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The broad phase reads the inverse direction, signs and maximum length straight from these base
// members, so the constructor has to fill them before rayTest. The two points must differ, or
// there is no direction to normalize.
struct CollectRay : btBroadphaseRayCallback {
    std::vector<const btCollisionObject*>* Out = nullptr;
    CollectRay(const btVector3& from, const btVector3& to) {
        btVector3 dir = to - from;
        dir.normalize();
        for (int i = 0; i < 3; ++i) {
            // A zero component gets a huge finite inverse instead of a division by zero. For
            // direction (0, 0, -1) the z inverse is -1 with sign 1, while x and y get the large
            // value with sign 0.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        // With dir at unit length this is the length of the ray.
        m_lambda_max = dir.dot(to - from);
    }
    bool process(const btBroadphaseProxy* proxy) override {
        Out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// An entry made for a collider yields one candidate; an entry made for a body yields one per
// solid, all sharing the same library object. Colliders of one body are thus tested and reported
// separately.
void PhysicsWorld::Impl::Expand(const std::vector<const btCollisionObject*>& objects, std::vector<Candidate>& out) const {
    for (const btCollisionObject* o : objects) {
        const PhysicsRef* ref = RefOf(o);
        if (!ref) continue;
        // The library's single-object tests take a non-const pointer.
        auto* obj = const_cast<btCollisionObject*>(o);
        if (ref->Collider) {
            out.push_back({ref->Collider, obj});
        } else if (ref->Body) {
            for (ColliderRecord* s : ref->Body->Solids) out.push_back({s, obj});
        }
    }
}

// The layer is that of the collider's own object, not of its body's object as in the contact
// filter. Colliders without a shape are refused here, because the library tests later use the
// shape unchecked.
bool PhysicsWorld::Impl::Accept(const ColliderRecord& r, int mask, bool hitTriggers) {
    if (!r.Shape) return false;
    if (r.Trigger && !hitTriggers) return false;
    return LayerInMask(r.Owner->Object().Layer(), mask);
}

// Slab test in the box's local space: each axis gives the interval in which the ray lies between
// two faces, and the ray hits if all the intervals overlap. With half extents of 1, a local start
// of (-5, 0, 0) and direction +x, the x interval is 4 to 6, so the distance is 4 and the local
// normal (-1, 0, 0).
std::optional<PhysicsWorld::Impl::RayResult> PhysicsWorld::Impl::RayBox(const BoxCollider& box, Vector3 from, Vector3 dir, float length) {
    Vector3 he = box.WorldHalfExtents();
    Vector3 c = box.WorldCenter(box.Center());
    Quaternion inv = Quaternion::Inverse(box.GetTransform().Rotation());
    Vector3 o = inv * (from - c);
    Vector3 u = inv * dir;
    float o3[3] = {o.x, o.y, o.z}, u3[3] = {u.x, u.y, u.z}, h3[3] = {he.x, he.y, he.z};
    // A start on the surface counts as inside.
    if (std::fabs(o.x) <= he.x && std::fabs(o.y) <= he.y && std::fabs(o.z) <= he.z) return std::nullopt;
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces either misses outright or is not limited by them;
        // dividing would blow up.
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
        // The latest entry is where the ray truly enters the box, so its axis and side give the
        // normal. On an exact edge the lower axis is kept.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    // A negative entry means that the box lies behind the start.
    if (axis < 0 || tmin < 0 || tmin > length) return std::nullopt;
    Vector3 n{axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    return RayResult{tmin, box.GetTransform().Rotation() * n};
}

// Solves t*t + 2*b*t + c = 0 for the nearer root, which holds only for a unit direction. From (-5,
// 0, 0) along +x to a sphere of radius 1 at the origin, b is -5, c is 24 and disc is 1, so t is 4.
std::optional<float> PhysicsWorld::Impl::RaySphereT(Vector3 from, Vector3 dir, Vector3 centre, float radius) {
    Vector3 o = from - centre;
    float b = Vector3::Dot(o, dir);
    float c = o.SqrMagnitude() - radius * radius;
    if (c <= 0) return std::nullopt;  // starts inside
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    // With the start outside, both roots share a sign, so a negative one means the whole sphere is
    // behind.
    if (t < 0) return std::nullopt;
    return t;
}

// Boxes and spheres are solved directly; other kinds go through the library, using this collider's
// own shape and pose rather than those of the whole body.
std::optional<PhysicsWorld::Impl::RayResult> PhysicsWorld::Impl::RayCollider(const Candidate& cand, Vector3 from, Vector3 dir, float length) const {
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
            // The normal is made to face the caster, whichever side of a surface was met.
            if (Vector3::Dot(n, dir) > 0) n = -n;
            // The library reports a fraction of the segment: 0.25 of a length of 40 is a distance
            // of 10.
            return RayResult{cb.m_closestHitFraction * length, n};
        }
    }
}

RaycastHit PhysicsWorld::Impl::MakeHit(ColliderRecord& r, Vector3 point, Vector3 normal, float distance) {
    RaycastHit hit;
    hit.Point = point;
    hit.Normal = normal;
    hit.Distance = distance;
    hit.Collider = r.Owner;
    hit.RigidBody = r.Body ? r.Body->Owner : nullptr;
    // Follows the body when there is one, so a hit on a child collider names the body's transform.
    hit.Transform = hit.RigidBody ? &hit.RigidBody->GetTransform() : &r.Owner->GetTransform();
    return hit;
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
    // Infinity is a valid maxDistance, but the end point computed from it must stay finite.
    float length = std::min(maxDistance, PhysicsSettings::MAX_QUERY_DISTANCE);
    bool hitTriggers = triggers == QueryTriggerMode::Collide ||
                       (triggers == QueryTriggerMode::UseGlobal && _queriesHitTriggers);
    std::vector<const btCollisionObject*> objects;
    CollectRay ray(ToBt(origin), ToBt(origin + dir * length));
    ray.Out = &objects;
    w.Broadphase->rayTest(ToBt(origin), ToBt(origin + dir * length), ray);
    std::vector<Impl::Candidate> cands;
    w.Expand(objects, cands);
    // Points into cands, which must not change after this.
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
    // Written as a negated comparison so that a NaN radius fails too.
    if (!IsFinite(centre) || !(radius >= 0) || !std::isfinite(radius)) {
        Log::Error("Physics: a sphere query needs a finite centre and a radius of 0 or more");
        return 0;
    }
    // Comes after the checks above, so bad input is logged even with no room for results.
    if (capacity <= 0) return 0;
    bool hitTriggers = triggers == QueryTriggerMode::Collide ||
                       (triggers == QueryTriggerMode::UseGlobal && _queriesHitTriggers);
    std::vector<const btCollisionObject*> objects;
    CollectAabb box;
    box.Out = &objects;
    btVector3 r(radius, radius, radius);
    // The box around the sphere also catches colliders near its corners. With radius 1, a nearest
    // point offset by (0.9, 0.9, 0) is inside the box but about 1.27 away, and the distance test
    // drops it.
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
    // Cutting after the sort keeps the nearest colliders when the buffer is too small.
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
    // Unlike a raycast, a distance of 0 is accepted; the cast then reports only what the sphere
    // touches at its start.
    if (capacity <= 0 || !IsFinite(direction) || std::isnan(maxDistance) || !(maxDistance >= 0)) return 0;
    Vector3 dir = direction.Normalized();
    if (dir == Vector3{}) return 0;
    float length = std::min(maxDistance, PhysicsSettings::MAX_QUERY_DISTANCE);
    bool hitTriggers = triggers == QueryTriggerMode::Collide ||
                       (triggers == QueryTriggerMode::UseGlobal && _queriesHitTriggers);
    Vector3 end = origin + dir * length;
    btVector3 r(radius, radius, radius);
    btVector3 lo = ToBt(origin), hi = ToBt(origin);
    // Together, lo and hi bound both ends of the path, whichever way it runs; widening them by the
    // radius covers the whole sweep.
    lo.setMin(ToBt(end));
    hi.setMax(ToBt(end));
    std::vector<const btCollisionObject*> objects;
    CollectAabb box;
    box.Out = &objects;
    w.Broadphase->aabbTest(lo - r, hi + r, box);
    std::vector<Impl::Candidate> cands;
    w.Expand(objects, cands);
    // Only the library's sphere is raised to the minimum extent; the start test and the sphere
    // case use the radius as given.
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
        // Touching at the start is settled before the sweeps. RaySphereT returns nothing for a
        // start inside, so such a sphere would otherwise be missed.
        if (Vector3::Distance(nearest, origin) <= radius) {
            found.push_back({0, &rec, nearest, -dir});
            continue;
        }
        if (length <= 0) continue;
        if (col.Kind() == Collider::ShapeKind::Sphere) {
            const auto& s = static_cast<const SphereCollider&>(col);
            Vector3 centre = s.WorldCenter(s.Center());
            float sr = s.WorldRadius();
            // Moving a sphere against a sphere equals a ray against one with the summed radius.
            // With radius 1 cast straight at a sphere of radius 2 whose centre is 10 away, t is 7,
            // and the contact point lies 2 from that centre.
            auto t = Impl::RaySphereT(origin, dir, centre, sr + radius);
            if (!t || *t > length) continue;
            Vector3 n = (origin + dir * *t - centre).Normalized();
            found.push_back({*t, &rec, centre + n * sr, n});
            continue;
        }
        btCollisionWorld::ClosestConvexResultCallback cb(from.getOrigin(), to.getOrigin());
        // The final 0 allows no penetration before a hit counts.
        btCollisionWorld::objectQuerySingle(&sphere, from, to, c.Object, rec.Shape.get(), ColliderPose(col), cb, 0);
        if (!cb.hasHit()) continue;
        Vector3 n = FromBt(cb.m_hitNormalWorld).Normalized();
        if (Vector3::Dot(n, dir) > 0) n = -n;
        found.push_back({cb.m_closestHitFraction * length, &rec, FromBt(cb.m_hitPointWorld), n});
    }
    // Everything touched at the start has distance 0, so entry numbers alone order those hits.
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
