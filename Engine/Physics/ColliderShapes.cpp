// Builds the library's shape of each collider from its parameters and world scale.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/SphereCollider.h"

namespace Engine {
namespace {

// Turns a collider's parameters and world scale into a library shape stored on its ColliderRecord,
// and gives the pose at which that shape sits. Scale is baked into the shape's sizes or points, so
// poses carry only position and rotation. BuildShape notes the version and scale it built from,
// and returns false with a null Shape when a mesh yields nothing usable.
constexpr float HULL_MARGIN = 0.005f;

}  // namespace

// Boxes and spheres are built around their own centre, so that offset goes into the pose. Mesh
// points already hold their offset from the transform.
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

void PhysicsWorld::Impl::AddHullPoints(btConvexHullShape& hull, const std::vector<Vector3>& points, Vector3 scale) {
    // The false postpones the bounds computation, so recalcLocalAabb must run once after the last
    // point.
    for (const Vector3& p : points) hull.addPoint(ToBt(Vector3::Scale(p, scale)), false);
    hull.recalcLocalAabb();
    hull.setMargin(HULL_MARGIN);
}

// Builds the record's shape; false when the collider has nothing to build from.
bool PhysicsWorld::Impl::BuildShape(ColliderRecord& r, bool asHull) {
    Collider& c = *r.Owner;
    // The shape goes first because a triangle mesh shape reads its Mesh through a plain pointer.
    r.Shape.reset();
    r.Mesh.reset();
    // Set before the work starts, so it stays true after a failed build as well; a null Shape
    // marks the failure.
    r.Built = true;
    r.ShapeVersion = c.ShapeVersion();
    r.ShapeScale = c.WorldScale();
    r.ShapeAsHull = false;
    switch (c.Kind()) {
        case Collider::ShapeKind::Box: {
            Vector3 he = static_cast<BoxCollider&>(c).WorldHalfExtents();
            // A flat box, say of height 0, still gets some thickness.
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
            // The signed scale is used so that a mirrored mesh stays mirrored; a component of 0
            // becomes +MIN_EXTENT.
            Vector3 raw = c.GetTransform().LossyScale();
            Vector3 scale{keep(raw.x), keep(raw.y), keep(raw.z)};
            if (mesh.Points().empty()) {
                Log::Error("MeshCollider: the mesh has no points; the collider takes no part in physics", &c);
                return false;
            }
            // The library's triangle mesh shape is meant for objects that don't move dynamically,
            // so asHull forces a hull.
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
            // One or two leftover indices are ignored: 7 indices give triangles at 0 and 3. Adding
            // to i, rather than subtracting from the unsigned size, avoids a wrap on an empty
            // list.
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
                int a = idx[i], b = idx[i + 1], d = idx[i + 2];
                // Drops a triangle with an index outside the points, such as 4 when n is 4.
                if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
                tri->addTriangle(ToBt(Vector3::Scale(pts[static_cast<std::size_t>(a)], scale)),
                                 ToBt(Vector3::Scale(pts[static_cast<std::size_t>(b)], scale)),
                                 ToBt(Vector3::Scale(pts[static_cast<std::size_t>(d)], scale)), false);
                ++triangles;
            }
            // Counts only accepted triangles, so a list with nothing but bad indices also ends
            // here.
            if (triangles == 0) {
                Log::Error("MeshCollider: the mesh has no triangles; the collider takes no part in physics", &c);
                return false;
            }
            // The shape doesn't own the mesh, so r.Mesh must keep it alive as long as the shape.
            r.Shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
            r.Mesh = std::move(tri);
            break;
        }
    }
    // Points into the record itself, so the record must not change address while the shape exists.
    if (r.Shape) r.Shape->setUserPointer(&r.Ref);
    return r.Shape != nullptr;
}

}  // namespace Engine
