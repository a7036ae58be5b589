/*
 * Evaluates a colour gradient from two independent key lists. Keys are limited, clamped and sorted
 * once, when they are set, so that each evaluation can binary-search them. Colour and alpha are
 * then sampled separately through the same template and joined into one result.
 */
#include "Engine/Math/Gradient.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

template <typename Key>
void Prepare(std::vector<Key>& keys, const char* tooMany) {
    if (keys.size() > static_cast<std::size_t>(Gradient::MAX_KEYS)) {
        Log::Error(tooMany);
        // The cut comes before the sort, so it goes by the order given: a ninth key is dropped
        // even if its time is the earliest.
        keys.resize(Gradient::MAX_KEYS);
    }
    // NaN has to go before the sort, since comparisons with it would break the strict ordering
    // that stable_sort needs.
    for (Key& key : keys) {
        key.Time = std::isnan(key.Time) ? 0.0f : Math::Clamp01(key.Time);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const Key& x, const Key& y) { return x.Time < y.Time; });
}

// Blend or step between the keys around t; value(key) reads a key's channel.
template <typename Key, typename T, typename Read, typename Mix>
T Sample(const std::vector<Key>& keys, float t, GradientMode mode, Read value, Mix mix) {
    if (mode == GradientMode::Fixed) {
        // First key at or after t; past the last key the last one holds.
        auto at = std::lower_bound(keys.begin(), keys.end(), t, [](const Key& k, float x) { return k.Time < x; });
        return at == keys.end() ? value(keys.back()) : value(*at);
    }
    // These two checks also cover a single key and leave t strictly between the first and last
    // times.
    if (t <= keys.front().Time) return value(keys.front());
    if (t >= keys.back().Time) return value(keys.back());
    // First key strictly after t; exists and is not the first, given the checks above.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.Time; });
    auto prev = next - 1;
    // The divisor is above zero because prev is at or before t and next strictly after. Keys at
    // 0.2 and 0.6 with t = 0.3 give f = 0.25.
    float f = (t - prev->Time) / (next->Time - prev->Time);
    return mix(value(*prev), value(*next), f);
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                   GradientMode mode)
    : Mode(mode) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    Prepare(colorKeys, "Gradient: more than 8 colour keys; only the first 8 are kept");
    Prepare(alphaKeys, "Gradient: more than 8 alpha keys; only the first 8 are kept");
    _colorKeys = std::move(colorKeys);
    _alphaKeys = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    if (std::isnan(t)) t = 0.0f;
    Color result = Color::White();
    if (!_colorKeys.empty()) {
        result = Sample<GradientColorKey, Color>(
            _colorKeys, t, Mode, [](const GradientColorKey& k) { return k.Color; },
            [](Color x, Color y, float f) { return Color::LerpUnclamped(x, y, f); });
    }
    // Overwrites whatever alpha the colour keys carried.
    result.a = 1.0f;
    if (!_alphaKeys.empty()) {
        result.a = Sample<GradientAlphaKey, float>(
            _alphaKeys, t, Mode, [](const GradientAlphaKey& k) { return k.Alpha; },
            [](float x, float y, float f) { return Math::LerpUnclamped(x, y, f); });
    }
    return result;
}

}  // namespace Engine
