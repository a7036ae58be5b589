/*
 * Converts colours between RGB and hue, saturation and value, treating hue as six sectors around a
 * circle.
 */
#include "Engine/Math/Color.h"

#include <algorithm>
#include <cmath>

namespace Engine {

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    const float hi = std::max({c.r, c.g, c.b});
    const float lo = std::min({c.r, c.g, c.b});
    const float delta = hi - lo;
    v = hi;
    s = hi > 0.0f ? delta / hi : 0.0f;
    // Equal channels have no hue; returning here also avoids dividing by zero.
    if (!(delta > 0.0f)) {
        h = 0.0f;
        return;
    }
    // Position on the circle in sixths, counted from the largest channel. For (1, 0, 0.5) it is
    // -0.5, wrapped to 5.5, so the hue is about 0.917.
    float sixths;
    if (hi == c.r) {
        sixths = (c.g - c.b) / delta;
        if (sixths < 0.0f) sixths += 6.0f;
    } else if (hi == c.g) {
        sixths = (c.b - c.r) / delta + 2.0f;
    } else {
        sixths = (c.r - c.g) / delta + 4.0f;
    }
    h = sixths / 6.0f;
    if (h >= 1.0f) h = 0.0f;
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = Math::Repeat(h, 1.0f);
    s = Math::Clamp01(s);
    v = Math::Clamp01(v);
    const float sixths = h * 6.0f;
    const float floored = std::floor(sixths);
    int sector = Math::CheckedToInt(floored);
    const float f = sixths - floored;
    // Rounding can lift the product to 6, which is red again, so it joins sector 0.
    if (sector < 0 || sector > 5) sector = 0;
    // p is the lowest channel; q falls and t rises across the sector.
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

}  // namespace Engine
