#pragma once
#include <cmath>

#include "Engine/Math/Ray.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// The points p with Dot(Normal, p) + Distance == 0. The side the normal points
// to is the positive side.
struct Plane {
    Vector3 Normal{0, 1, 0};
    float Distance = 0;

    constexpr Plane() = default;
    // Normal as given (expected to be of unit length) and signed distance.
    constexpr Plane(Vector3 normal, float distance) : Normal(normal), Distance(distance) {}
    // Through `point`, facing `normal` (normalised here).
    Plane(Vector3 normal, Vector3 point) : Normal(normal.Normalized()), Distance(-Vector3::Dot(Normal, point)) {}
    // Through three points, facing Cross(b - a, c - a).
    static Plane FromPoints(Vector3 a, Vector3 b, Vector3 c) {
        return Plane(Vector3::Cross(b - a, c - a), a);
    }

    // Signed distance of `point` (positive on the normal's side).
    constexpr float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(Normal, point) + Distance; }
    constexpr bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - Normal * GetDistanceToPoint(point); }

    // Where the ray meets the plane: true with the distance along the ray when
    // it hits in front of its origin; false when it is parallel or the plane
    // is behind (enter is then 0 for a parallel ray, else the negative distance).
    bool Raycast(const Ray& ray, float& enter) const {
        const float denom = Vector3::Dot(ray.Direction, Normal);
        const float num = -GetDistanceToPoint(ray.Origin);
        if (std::fabs(denom) < 1e-7f) {
            enter = 0.0f;
            return false;
        }
        enter = num / denom;
        return enter > 0.0f;
    }
};

}  // namespace Engine
