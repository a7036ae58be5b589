#pragma once
#include <vector>

#include "Engine/Math/Color.h"

namespace Engine {

struct GradientColorKey {
    Engine::Color Color;  // alpha is ignored; the alpha keys give it
    float Time = 0;       // 0..1
};

struct GradientAlphaKey {
    float Alpha = 1;
    float Time = 0;  // 0..1
};

enum class GradientMode {
    Blend,  // linear between neighbouring keys
    Fixed,  // steps: the first key at or after t
};

// Colour over 0..1 from up to eight colour keys and eight alpha keys, each
// list kept sorted by time. A list without keys gives white (alpha 1).
class Gradient {
public:
    static constexpr int MAX_KEYS = 8;

    GradientMode Mode = GradientMode::Blend;

    Gradient() = default;
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Key times are clamped to 0..1 (NaN becomes 0) and the keys sorted by
    // time, keys with equal times keeping their order. Past eight keys in a
    // list an error is logged and only the first eight given are kept.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return _colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return _alphaKeys; }

    // Before the first key and after the last the end keys hold. NaN reads
    // as 0.
    Color Evaluate(float t) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

}  // namespace Engine
