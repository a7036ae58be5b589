#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A sphere in the object's local space; its radius is scaled by the largest
// axis of the transform's world scale.
class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {}) : _radius(radius), _center(center) {}

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    float Radius() const { return _radius; }
    // Negative radii count as their magnitude.
    void SetRadius(float radius);

    float WorldRadius() const;

    Engine::Bounds Bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    ShapeKind Kind() const override { return ShapeKind::Sphere; }

private:
    float _radius = 0.5f;
    Vector3 _center;
};

}  // namespace Engine
