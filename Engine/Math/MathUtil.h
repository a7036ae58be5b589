#pragma once
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

// Scalar helpers shared by the whole tree. Every float-to-integer conversion
// goes through CheckedToInt / RoundToInt / CheckedToInt64, and every signed
// integer operation that is allowed to wrap goes through the Wrapping* helpers,
// so nothing here or in its callers relies on undefined behaviour.
namespace Engine::Math {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float Deg2Rad = PI / 180.0f;
constexpr float Rad2Deg = 180.0f / PI;

// --- float to integer -------------------------------------------------------

// Truncates toward zero. NaN gives 0; values (and infinities) outside the int
// range saturate to INT_MIN / INT_MAX.
int CheckedToInt(double v);
int CheckedToInt(float v);

// Same rules for the 64-bit range.
long long CheckedToInt64(double v);

// Rounds to the nearest integer value, halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). NaN and infinities pass through unchanged.
float RoundHalfEven(float v);
double RoundHalfEven(double v);

// RoundHalfEven followed by the CheckedToInt rules.
int RoundToInt(float v);
int RoundToInt(double v);

// The smallest integer not below v, then the CheckedToInt rules (NaN gives 0,
// values beyond the int range saturate).
int CeilToInt(float v);

// --- integers ---------------------------------------------------------------

// Two's complement wrap-around, computed in uint32_t.
constexpr int WrappingAdd(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
constexpr int WrappingSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
constexpr int WrappingMul(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

// Clamps a 64-bit value into the int range.
constexpr int SaturateToInt(long long v) {
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// --- float helpers ----------------------------------------------------------

// v below lo gives lo, else v above hi gives hi, else v (NaN passes through).
constexpr float Clamp(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// t is clamped to 0..1.
constexpr float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

// Where v lies between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return Clamp01((v - a) / (b - a));
}

// 1 for zero and positive values, -1 for negative ones.
constexpr float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// Steps current toward target by at most maxDelta, landing exactly on target.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

// True when a and b differ by less than a millionth of the larger magnitude,
// or by less than eight times the smallest subnormal float near zero.
inline bool Approximately(float a, float b) {
    const float relative = 0.000001f * std::fmax(std::fabs(a), std::fabs(b));
    const float absolute = std::numeric_limits<float>::denorm_min() * 8.0f;
    return std::fabs(b - a) < std::fmax(relative, absolute);
}

// Wraps t into 0..length. A length that is not positive gives 0.
inline float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Bounces t back and forth between 0 and length. A length that is not
// positive gives 0.
inline float PingPong(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    const float r = Repeat(t, length * 2.0f);
    return length - std::fabs(r - length);
}

}  // namespace Engine::Math
