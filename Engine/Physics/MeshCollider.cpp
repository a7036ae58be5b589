/*
 * Answers bounds and nearest-point queries for a collider made of mesh points. Bounds are taken
 * over the points in world space, whether convex or not. The nearest point takes one of two paths:
 * a triangle surface is searched triangle by triangle, while a convex mesh is rebuilt as a Bullet
 * hull on each call, so its cost grows with the number of points.
 */
#include "Engine/Physics/MeshCollider.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <limits>

#include "Engine/Core/Transform.h"
#include "Engine/Physics/BulletBridge.h"

namespace Engine {
namespace {

// Nearest point of triangle abc to p.
Vector3 ClosestOnTriangle(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
    // Sorts p into the region of a corner, an edge or the face, using its projections on ab and ac
    // measured from a (d1, d2), b (d3, d4) and c (d5, d6).
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    if (vc <= 0 && d1 >= 0 && d3 <= 0) {
        // The share of the way from a to b: with a = (0, 0, 0), b = (4, 0, 0) and p = (1, -2, 0),
        // d1 = 4 and d3 = -12 give 0.25, so (1, 0, 0).
        float v = d1 / (d1 - d3);
        return a + ab * v;
    }
    Vector3 cp = p - c;
    float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) {
        float w = d2 / (d2 - d6);
        return a + ac * w;
    }
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
        float w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
        return b + (c - b) * w;
    }
    float denom = va + vb + vc;
    // The three weights sum to zero for a triangle without area, which would make the divisions
    // below fail.
    if (denom == 0) return a;
    float v = vb / denom, w = vc / denom;
    return a + ab * v + ac * w;
}

}  // namespace

void MeshCollider::SetMesh(std::vector<Vector3> points, std::vector<int> triangles) {
    _points = std::move(points);
    _triangles = std::move(triangles);
    MarkShapeChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (_convex == convex) return;
    _convex = convex;
    MarkShapeChanged();
}

Bounds MeshCollider::Bounds() const {
    const Transform& t = GetTransform();
    if (_points.empty()) return Engine::Bounds(t.Position(), Vector3{});
    // Starts from a real point, so the box does not take in the world origin by accident.
    Engine::Bounds b(t.TransformPoint(_points.front()), Vector3{});
    for (const Vector3& p : _points) b.Encapsulate(t.TransformPoint(p));
    return b;
}

Vector3 MeshCollider::ClosestPoint(Vector3 point) const {
    const Transform& t = GetTransform();
    if (_points.empty()) return t.Position();
    if (!_convex) {
        int n = static_cast<int>(_points.size());
        float best = std::numeric_limits<float>::infinity();
        // The answer when no index triple is usable.
        Vector3 result = t.TransformPoint(_points.front());
        // An incomplete last triple is left out: five indices give one triangle.
        for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
            int a = _triangles[i], b = _triangles[i + 1], c = _triangles[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            Vector3 q = ClosestOnTriangle(point, t.TransformPoint(_points[static_cast<std::size_t>(a)]),
                                          t.TransformPoint(_points[static_cast<std::size_t>(b)]),
                                          t.TransformPoint(_points[static_cast<std::size_t>(c)]));
            float d = (q - point).SqrMagnitude();
            if (d < best) {
                best = d;
                result = q;
            }
        }
        return result;
    }
    // Convex: the distance between the hull and a point, by GJK.
    btConvexHullShape hull;
    Vector3 scale = t.LossyScale();
    // The scale is worked into the points because a btTransform here carries only rotation and
    // position. It keeps its sign, so a mirrored object gets a mirrored hull. The false puts off
    // the bounding box until all points are in.
    for (const Vector3& p : _points) hull.addPoint(ToBt(Vector3::Scale(p, scale)), false);
    hull.recalcLocalAabb();
    // Bullet gives a hull a margin by default, which would push its surface outward.
    hull.setMargin(0);
    btSphereShape dot(0);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    // The detector reports its point on the second shape, so the hull has to stay second and its
    // transform in m_transformB.
    btGjkPairDetector gjk(&dot, &hull, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = btTransform(btQuaternion::getIdentity(), ToBt(point));
    input.m_transformB = ToBt(t.Position(), t.Rotation());
    btPointCollector out;
    gjk.getClosestPoints(input, out, nullptr);
    // A distance of zero or less means the point touches the hull or lies inside it.
    if (!out.m_hasResult || out.m_distance <= 0) return point;
    return FromBt(out.m_pointInWorld);
}

}  // namespace Engine
