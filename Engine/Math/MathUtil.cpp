#include "Engine/Math/MathUtil.h"

namespace Engine::Math {
namespace {

// 2^31 and 2^63 are exact doubles. A value below -2^31 still truncates into
// range as long as it is above -2^31 - 1.
constexpr double INT_LIMIT = 2147483648.0;
constexpr double INT64_LIMIT = 9223372036854775808.0;

template <typename F>
F RoundHalfEvenImpl(F v) {
    const F rounded = std::round(v);  // halves away from zero
    if (std::fabs(v - std::trunc(v)) == F(0.5)) {
        // Exactly half way: take the even neighbour. v / 2 is exact here.
        return F(2) * std::round(v * F(0.5));
    }
    return rounded;
}

}  // namespace

int CheckedToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= INT_LIMIT) return INT_MAX;
    if (v <= -INT_LIMIT - 1.0) return INT_MIN;
    return static_cast<int>(v);
}

int CheckedToInt(float v) { return CheckedToInt(static_cast<double>(v)); }

long long CheckedToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= INT64_LIMIT) return LLONG_MAX;
    // The next double below -2^63 is far below -2^63 - 1, so -2^63 itself is
    // the last value that converts.
    if (v < -INT64_LIMIT) return LLONG_MIN;
    return static_cast<long long>(v);
}

float RoundHalfEven(float v) { return RoundHalfEvenImpl(v); }
double RoundHalfEven(double v) { return RoundHalfEvenImpl(v); }

int RoundToInt(float v) { return CheckedToInt(RoundHalfEven(v)); }
int RoundToInt(double v) { return CheckedToInt(RoundHalfEven(v)); }

int CeilToInt(float v) { return CheckedToInt(std::ceil(static_cast<double>(v))); }

}  // namespace Engine::Math
