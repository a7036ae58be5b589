#pragma once
#include "Engine/Math/Color.h"

namespace Vostrel::Scripts::Extensions {

// Colour shading of the UI kit.
class ColorExtensions {
public:
    // A new colour `shade` steps darker (below 0) or lighter (above 0), opaque:
    //  darken: blend towards opaque black by clamp(shade / -5, 0, 1), then
    //    saturation S1 - 0.1 S0 shade and value V1 + 0.03 V0 shade (0 the
    //    input's, 1 the blend's);
    //  lighten: blend towards opaque white by clamp(shade / 4, 0, 1), then
    //    saturation + 0.085 shade and value + 0.05 shade;
    //  0: the colour with alpha 1.
    // Saturation and value are not clamped and neither is the colour made from
    // them, so channels may leave 0..1 (a grey lightened turns reddish: its hue is 0).
    static Engine::Color GetShadedColor(Engine::Color c, float shade);

    // Hexcone HSV to RGB without clamping: saturation 0 gives (v, v, v), value 0
    // black; otherwise the six-sector formula on hue x 6 (the hue wraps).
    static Engine::Color HsvToRgbUnclamped(float h, float s, float v);
};

}  // namespace Vostrel::Scripts::Extensions
