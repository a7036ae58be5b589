/*
 * Holds keyframes sorted by time and interpolates between them with cubic Hermite segments. The
 * constructor and both AddKey overloads go through Insert, which keeps times strictly increasing;
 * Evaluate relies on that for its binary search and for dividing by the time between keys.
 */
#include "Engine/Math/Curve.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

constexpr const char* BAD_TIME_ERROR = "Curve: key time is not a finite number; key ignored";
constexpr const char* SAME_TIME_ERROR = "Curve: two keys share a time; the later one is ignored";

}  // namespace

// Keys may come in any order. Of two with the same time the first in the list stays, and bad keys
// are logged and skipped.
Curve::Curve(std::vector<Keyframe> keys) {
    _keys.reserve(keys.size());
    for (const Keyframe& key : keys) {
        if (!std::isfinite(key.Time)) {
            Log::Error(BAD_TIME_ERROR);
        } else if (Insert(key) < 0) {
            Log::Error(SAME_TIME_ERROR);
        }
    }
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    Curve curve;
    // Equal times would divide by zero below, so the curve becomes a single key with the end
    // value.
    if (t0 == t1) {
        curve.AddKey(Keyframe(t0, v1));
        return curve;
    }
    const float slope = (v1 - v0) / (t1 - t0);
    curve.AddKey(Keyframe(t0, v0, slope, slope));
    curve.AddKey(Keyframe(t1, v1, slope, slope));
    return curve;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    Curve curve;
    if (t0 == t1) {
        curve.AddKey(Keyframe(t0, v1));
        return curve;
    }
    curve.AddKey(Keyframe(t0, v0));
    curve.AddKey(Keyframe(t1, v1));
    return curve;
}

Curve Curve::Constant(float t0, float t1, float v) {
    Curve curve;
    curve.AddKey(Keyframe(t0, v));
    curve.AddKey(Keyframe(t1, v));
    return curve;
}

int Curve::AddKey(float time, float value) {
    const int index = AddKey(Keyframe(time, value));
    // Only a key with neighbours on both sides gets a slope, that of the line joining them: (0, 0)
    // and (2, 4) give 2. The neighbours' own tangents stay as they were.
    if (index > 0 && index + 1 < Length()) {
        const Keyframe& prev = _keys[static_cast<std::size_t>(index - 1)];
        const Keyframe& next = _keys[static_cast<std::size_t>(index + 1)];
        const float slope = (next.Value - prev.Value) / (next.Time - prev.Time);
        Keyframe& key = _keys[static_cast<std::size_t>(index)];
        key.InTangent = slope;
        key.OutTangent = slope;
    }
    return index;
}

int Curve::AddKey(Keyframe key) {
    if (!std::isfinite(key.Time)) {
        Log::Error(BAD_TIME_ERROR);
        return -1;
    }
    return Insert(key);
}

int Curve::Insert(Keyframe key) {
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.Time,
                               [](const Keyframe& k, float time) { return k.Time < time; });
    // A taken time is refused with -1 and without a log entry; the existing key is kept.
    if (at != _keys.end() && at->Time == key.Time) return -1;
    at = _keys.insert(at, key);
    return static_cast<int>(std::distance(_keys.begin(), at));
}

float Curve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    const Keyframe& first = _keys.front();
    const Keyframe& last = _keys.back();
    // NaN is caught here because it fails every comparison and would otherwise reach the search.
    if (std::isnan(t) || t <= first.Time) return first.Value;
    if (t >= last.Time) return last.Value;

    // First key strictly after t: neither the first key nor past the end here.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float time, const Keyframe& k) { return time < k.Time; });
    const Keyframe& k0 = *(next - 1);
    const Keyframe& k1 = *next;
    // A non-finite tangent on either side makes a step: the earlier value holds until k1's time.
    if (!std::isfinite(k0.OutTangent) || !std::isfinite(k1.InTangent)) return k0.Value;

    const float dt = k1.Time - k0.Time;
    const float s = (t - k0.Time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to the 0..1 segment. With keys (0,
    // 0) and (2, 10), flat tangents and t = 0.5, s is 0.25, h01 is 0.15625 and the result 1.5625.
    return h00 * k0.Value + h10 * dt * k0.OutTangent + h01 * k1.Value + h11 * dt * k1.InTangent;
}

}  // namespace Engine
