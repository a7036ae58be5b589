#pragma once
#include <vector>

namespace Engine {

// One key of a Curve. Tangents are slopes (value per unit of time): the
// in-tangent shapes the segment arriving at the key, the out-tangent the one
// leaving it.
struct Keyframe {
    float Time = 0;
    float Value = 0;
    float InTangent = 0;
    float OutTangent = 0;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value) : Time(time), Value(value) {}
    constexpr Keyframe(float time, float value, float inTangent, float outTangent)
        : Time(time), Value(value), InTangent(inTangent), OutTangent(outTangent) {}
    constexpr bool operator==(const Keyframe&) const = default;
};

// A value over time: cubic Hermite segments between keys sorted by time, at
// most one key per time. Before the first key and after the last the end
// values hold; no keys evaluate to 0. A segment with a non-finite tangent at
// either end holds its left key's value (a step).
class Curve {
public:
    Curve() = default;
    // Keys are sorted by time. A key with a non-finite time, or at a time
    // another key already has, is dropped with a logged error.
    explicit Curve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1); equal times give one key at
    // t0 with value v1.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // S-shaped from (t0, v0) to (t1, v1), flat at both ends; equal times
    // give one key at t0 with value v1.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);
    // Value v from t0 to t1 (and, being clamped, everywhere).
    static Curve Constant(float t0, float t1, float v);

    // Adds a key with smooth tangents: both tangents are the slope of the line
    // through its two neighbours, or 0 when it is the first or last key. The
    // neighbours' tangents are left as they are.
    // Returns the key's index, or -1 when a key at that time exists already or
    // the time is not finite (the latter with a logged error).
    int AddKey(float time, float value);
    // Adds the key as given; same index and -1 rules.
    int AddKey(Keyframe key);

    const std::vector<Keyframe>& Keys() const { return _keys; }
    int Length() const { return static_cast<int>(_keys.size()); }

    // NaN reads as the first key's time.
    float Evaluate(float t) const;

private:
    int Insert(Keyframe key);

    std::vector<Keyframe> _keys;
};

}  // namespace Engine
