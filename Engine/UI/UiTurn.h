#pragma once
#include <cmath>

#include "Engine/Math/Vector2.h"

namespace Engine {

// How a UI element is turned on screen: a screen point p is drawn at
// R(Degrees) p + Offset, R turning anticlockwise (screen y up). Drawing only:
// layout rectangles and hit tests stay upright.
struct UiTurn {
    float Degrees = 0;
    Vector2 Offset;

    // A turn by `degrees` about the screen point `pivot`.
    static UiTurn About(Vector2 pivot, float degrees) {
        UiTurn t{degrees, {}};
        const Vector2 turned = t.Rotate(pivot);
        t.Offset = {pivot.x - turned.x, pivot.y - turned.y};
        return t;
    }
    bool IsNone() const { return Degrees == 0 && Offset.x == 0 && Offset.y == 0; }
    Vector2 Rotate(Vector2 p) const {
        const float a = Degrees * 3.14159265358979f / 180.0f;
        const float c = std::cos(a), s = std::sin(a);
        return {c * p.x - s * p.y, s * p.x + c * p.y};
    }
    Vector2 Apply(Vector2 p) const {
        const Vector2 r = Rotate(p);
        return {r.x + Offset.x, r.y + Offset.y};
    }
    // This turn, then `outer` (an element's own turn inside its parents' turn).
    UiTurn Then(const UiTurn& outer) const {
        const Vector2 o = outer.Apply(Offset);
        return {Degrees + outer.Degrees, o};
    }
};

}  // namespace Engine
