#pragma once
#include <algorithm>

#include "Engine/Math/MathUtil.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// Axis-aligned box given by its centre and half size. Faces count as inside.
struct Bounds {
    Vector3 Center;
    Vector3 Extents;  // half the size on each axis

    constexpr Bounds() = default;
    constexpr Bounds(Vector3 center, Vector3 size) : Center(center), Extents(size * 0.5f) {}

    constexpr Vector3 Size() const { return Extents * 2.0f; }
    constexpr void SetSize(Vector3 size) { Extents = size * 0.5f; }
    constexpr Vector3 Min() const { return Center - Extents; }
    constexpr Vector3 Max() const { return Center + Extents; }
    constexpr void SetMinMax(Vector3 min, Vector3 max) {
        Extents = (max - min) * 0.5f;
        Center = min + Extents;
    }

    constexpr bool Contains(Vector3 p) const {
        Vector3 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }

    // Touching boxes intersect.
    constexpr bool Intersects(const Bounds& o) const {
        Vector3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }

    // Grows the box just enough to hold p (or all of other).
    void Encapsulate(Vector3 p) {
        Vector3 lo = Min(), hi = Max();
        SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
                  {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
    }
    void Encapsulate(const Bounds& other) {
        Encapsulate(other.Min());
        Encapsulate(other.Max());
    }

    // The point of the box nearest to p; p itself when it is inside.
    constexpr Vector3 ClosestPoint(Vector3 p) const {
        Vector3 lo = Min(), hi = Max();
        return {Math::Clamp(p.x, lo.x, hi.x), Math::Clamp(p.y, lo.y, hi.y), Math::Clamp(p.z, lo.z, hi.z)};
    }

    constexpr bool operator==(const Bounds&) const = default;
};

}  // namespace Engine
