/*
 * Shades a colour by blending it towards black or white, then shifting saturation and value in
 * HSV. The way back through HsvToRgbUnclamped does not limit the channels to 0..1, and results
 * come out with alpha 1.
 */
#include "Vostrel/Scripts/Extensions/ColorExtensions.h"

#include <cmath>

#include "Engine/Math/MathUtil.h"

namespace Vostrel::Scripts::Extensions {

Engine::Color ColorExtensions::HsvToRgbUnclamped(float h, float s, float v) {
    if (s == 0.0f) return {v, v, v, 1.0f};
    if (v == 0.0f) return {0.0f, 0.0f, 0.0f, 1.0f};
    // Wraps the hue into one turn: 1.25 becomes 0.25, so h6 is 1.5, giving sector 1 and f 0.5.
    float h6 = (h - std::floor(h)) * 6.0f;
    if (!std::isfinite(h6)) h6 = 0.0f;
    // A tiny negative hue can round up to a full turn, making h6 exactly 6; the remainder brings
    // that back to sector 0.
    const int sector = Engine::Math::CheckedToInt(std::floor(h6)) % 6;
    const float f = h6 - std::floor(h6);
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (sector) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

Engine::Color ColorExtensions::GetShadedColor(Engine::Color c, float shade) {
    const auto clamp01 = [](float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); };
    if (shade < 0.0f) {
        // Shade -2.5 blends halfway to black. Since shade is negative, saturation below rises by
        // 0.25 * s0 and value drops by 0.075 * v0.
        const float t = clamp01(shade / -5.0f);
        const Engine::Color blend = Engine::Color::LerpUnclamped(c, {0, 0, 0, 1}, t);
        float h1, s1, v1, h0, s0, v0;
        Engine::Color::RGBToHSV(blend, h1, s1, v1);
        Engine::Color::RGBToHSV(c, h0, s0, v0);
        const float s = s1 - 0.1f * s0 * shade;
        const float v = v1 + 0.03f * v0 * shade;
        return HsvToRgbUnclamped(h1, s, v);
    }
    if (shade > 0.0f) {
        // Shade 2 blends halfway to white, then adds 0.17 to saturation and 0.1 to value.
        const float t = clamp01(shade * 0.25f);
        const Engine::Color blend = Engine::Color::LerpUnclamped(c, {1, 1, 1, 1}, t);
        float h, s, v;
        Engine::Color::RGBToHSV(blend, h, s, v);
        return HsvToRgbUnclamped(h, s + 0.085f * shade, v + 0.05f * shade);
    }
    c.a = 1.0f;
    return c;
}

}  // namespace Vostrel::Scripts::Extensions
