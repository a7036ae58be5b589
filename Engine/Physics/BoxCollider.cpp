/*
 * Answers world-space questions about a box given by a local centre and size. Both queries work
 * from the transform as it is at the call and cache nothing; the setters pass on only a real
 * change.
 */
#include "Engine/Physics/BoxCollider.h"

#include <cmath>

#include "Engine/Core/Transform.h"
#include "Engine/Math/MathUtil.h"

namespace Engine {

void BoxCollider::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(Vector3 size) {
    // Made positive before the comparison, so (1, 2, 3) followed by (-1, 2, 3) is no change.
    size = {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)};
    if (size == _size) return;
    _size = size;
    MarkShapeChanged();
}

Vector3 BoxCollider::WorldHalfExtents() const {
    Vector3 s = WorldScale();
    // The constructor stores its size as given, so the sign is dropped here too.
    return {std::fabs(_size.x) * s.x * 0.5f, std::fabs(_size.y) * s.y * 0.5f, std::fabs(_size.z) * s.z * 0.5f};
}

Bounds BoxCollider::Bounds() const {
    Vector3 he = WorldHalfExtents();
    Quaternion r = GetTransform().Rotation();
    Vector3 ax = r * Vector3{he.x, 0, 0}, ay = r * Vector3{0, he.y, 0}, az = r * Vector3{0, 0, he.z};
    // Sums the reach of the three turned half edges: (1, 1, 1) turned 45 degrees about y gives
    // about (1.41, 1, 1.41).
    Vector3 ext{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    Engine::Bounds b;
    b.Center = WorldCenter(_center);
    b.Extents = ext;
    return b;
}

Vector3 BoxCollider::ClosestPoint(Vector3 point) const {
    Vector3 he = WorldHalfExtents();
    Vector3 c = WorldCenter(_center);
    Quaternion r = GetTransform().Rotation();
    Vector3 q = Quaternion::Inverse(r) * (point - c);
    if (std::fabs(q.x) <= he.x && std::fabs(q.y) <= he.y && std::fabs(q.z) <= he.z) return point;
    q = {Math::Clamp(q.x, -he.x, he.x), Math::Clamp(q.y, -he.y, he.y), Math::Clamp(q.z, -he.z, he.z)};
    return c + r * q;
}

}  // namespace Engine
