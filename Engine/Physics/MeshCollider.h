#pragma once
#include <vector>

#include "Engine/Physics/Collider.h"

namespace Engine {

// A collider from mesh points in the object's local space. Convex: the
// convex hull of the points (any rigid body may carry it). Not convex: the
// triangles given by index triples into the points, a surface for static
// colliders and kinematic bodies; on a moving (non-kinematic) body it is
// used as its convex hull, with a warning.
class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    MeshCollider(std::vector<Vector3> points, std::vector<int> triangles, bool convex)
        : _points(std::move(points)), _triangles(std::move(triangles)), _convex(convex) {}

    const std::vector<Vector3>& Points() const { return _points; }
    const std::vector<int>& Triangles() const { return _triangles; }
    // Index triples that point outside the points are skipped.
    void SetMesh(std::vector<Vector3> points, std::vector<int> triangles = {});
    bool Convex() const { return _convex; }
    void SetConvex(bool convex);

    Engine::Bounds Bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    ShapeKind Kind() const override { return _convex ? ShapeKind::ConvexMesh : ShapeKind::TriangleMesh; }

private:
    std::vector<Vector3> _points;
    std::vector<int> _triangles;
    bool _convex = false;
};

}  // namespace Engine
