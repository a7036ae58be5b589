#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A box in the object's local space: centre and full size, scaled by the transform.
class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {}) : _size(size), _center(center) {}

    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    Vector3 Size() const { return _size; }
    // Negative sizes count as their magnitude.
    void SetSize(Vector3 size);

    // Half the world size on each local axis.
    Vector3 WorldHalfExtents() const;

    Engine::Bounds Bounds() const override;
    Vector3 ClosestPoint(Vector3 point) const override;
    ShapeKind Kind() const override { return ShapeKind::Box; }

private:
    Vector3 _size{1, 1, 1};
    Vector3 _center;
};

}  // namespace Engine
