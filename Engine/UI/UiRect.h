#pragma once
#include <algorithm>
#include <ostream>

#include "Engine/Math/Vector2.h"

namespace Engine {

// An axis-aligned rectangle in pixels (origin bottom-left, y up), given by its
// lower-left and upper-right corners. A rectangle with no area contains no point.
struct UiRect {
    float XMin = 0, YMin = 0, XMax = 0, YMax = 0;

    constexpr UiRect() = default;
    constexpr UiRect(float xMin, float yMin, float xMax, float yMax) : XMin(xMin), YMin(yMin), XMax(xMax), YMax(yMax) {}
    static constexpr UiRect FromPositionSize(Vector2 min, Vector2 size) { return {min.x, min.y, min.x + size.x, min.y + size.y}; }

    constexpr float Width() const { return XMax - XMin; }
    constexpr float Height() const { return YMax - YMin; }
    constexpr Vector2 Min() const { return {XMin, YMin}; }
    constexpr Vector2 Max() const { return {XMax, YMax}; }
    constexpr Vector2 Size() const { return {Width(), Height()}; }
    constexpr Vector2 Center() const { return {(XMin + XMax) * 0.5f, (YMin + YMax) * 0.5f}; }
    constexpr bool Empty() const { return !(XMax > XMin) || !(YMax > YMin); }
    // Edges: the lower and left edges belong to the rectangle, the upper and right ones do not.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin && p.x < XMax && p.y >= YMin && p.y < YMax; }

    static constexpr UiRect Intersect(const UiRect& a, const UiRect& b) {
        UiRect r{std::max(a.XMin, b.XMin), std::max(a.YMin, b.YMin), std::min(a.XMax, b.XMax), std::min(a.YMax, b.YMax)};
        if (r.XMax < r.XMin) r.XMax = r.XMin;
        if (r.YMax < r.YMin) r.YMax = r.YMin;
        return r;
    }

    constexpr bool operator==(const UiRect&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const UiRect& r) {
    return out << "[" << r.XMin << ", " << r.YMin << " .. " << r.XMax << ", " << r.YMax << "]";
}

}  // namespace Engine
