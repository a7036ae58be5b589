/*
 * Describes a sphere by a local centre and radius, reports real changes through MarkShapeChanged,
 * and derives its world bounds and closest point from the scaled values.
 */
#include "Engine/Physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void SphereCollider::SetCenter(Vector3 center) {
    if (center == _center) return;
    _center = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius = std::fabs(radius);
    if (radius == _radius) return;
    _radius = radius;
    MarkShapeChanged();
}

float SphereCollider::WorldRadius() const {
    Vector3 s = WorldScale();
    // The largest axis decides, so the shape stays round: radius 0.5 under scale (1, 3, 2) gives
    // 1.5.
    return std::fabs(_radius) * std::max(s.x, std::max(s.y, s.z));
}

Bounds SphereCollider::Bounds() const {
    float r = WorldRadius();
    return Engine::Bounds(WorldCenter(_center), Vector3{r, r, r} * 2.0f);
}

Vector3 SphereCollider::ClosestPoint(Vector3 point) const {
    Vector3 c = WorldCenter(_center);
    float r = WorldRadius();
    Vector3 d = point - c;
    float m = d.Magnitude();
    if (m <= r) return point;
    return c + d * (r / m);
}

}  // namespace Engine
