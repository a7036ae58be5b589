/*
 * Pins down the edge behaviour of the numeric helpers: conversion to integers, rounding, wrapping
 * and saturating arithmetic, and float interpolation. Most tests run a table of inputs and
 * expected results through one function and print the input on failure. The integer conversions
 * share one contract: NaN gives 0, and values outside the range stick to its nearest end. The
 * tables concentrate on values next to those ends, where float and double can represent different
 * neighbours.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "Engine/Math/MathUtil.h"

namespace Engine::Math {
namespace {

constexpr double DNAN = std::numeric_limits<double>::quiet_NaN();
constexpr double DINF = std::numeric_limits<double>::infinity();
constexpr float FNAN = std::numeric_limits<float>::quiet_NaN();
constexpr float FINF = std::numeric_limits<float>::infinity();

// Shared by the double tables for truncation and for rounding, so the same input can have
// different results in each: 2.9 truncates to 2, while -7.6 rounds to -8.
struct DoubleCase {
    double In;
    int Out;
};

TEST(MathUtilConversion, CheckedToIntDoubleTruncatesAndSaturates) {
    // Converting an out-of-range double straight to int is undefined in C++, so the range has to
    // be tested first. A double still has fraction bits near 2^31: 2147483647.9 truncates to
    // INT_MAX and -2147483648.9 to INT_MIN, both legitimately in range, whereas 2147483648.0 needs
    // saturation.
    const DoubleCase cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {DNAN, 0},
        {-DNAN, 0},
        {DINF, INT_MAX},
        {-DINF, INT_MIN},
        {2147483647.0, INT_MAX},
        {2147483647.9, INT_MAX},
        {2147483648.0, INT_MAX},
        {1e300, INT_MAX},
        {-2147483648.0, INT_MIN},
        {-2147483648.9, INT_MIN},
        {-2147483649.0, INT_MIN},
        {-1e300, INT_MIN},
        {2147483646.0, 2147483646},
        {-2147483647.0, -2147483647},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(CheckedToInt(c.In), c.Out) << "input " << c.In;
    }
}

struct FloatCase {
    float In;
    int Out;
};

TEST(MathUtilConversion, CheckedToIntFloatTruncatesAndSaturates) {
    // Floats just below 2^31 are 128 apart, so the largest one that fits is 2^31 - 128 =
    // 2147483520. INT_MAX itself turns into 2^31 when converted to float, so a range check written
    // as "greater than INT_MAX" in float would let 2^31 through.
    const FloatCase cases[] = {
        {2.9f, 2},
        {-2.9f, -2},
        {0.99999994f, 0},
        {FNAN, 0},
        {FINF, INT_MAX},
        {-FINF, INT_MIN},
        // 2147483647 is not a float: the literal is 2^31, one past the range.
        {2147483647.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        // The largest float below 2^31 fits.
        {2147483520.0f, 2147483520},
        {-2147483520.0f, -2147483520},
        {3e38f, INT_MAX},
        {-3e38f, INT_MIN},
        {16777217.0f, 16777216},  // not representable; the literal is 2^24
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(CheckedToInt(c.In), c.Out) << "input " << c.In;
    }
}

TEST(MathUtilConversion, CheckedToInt64SaturatesAtTheEdgesOfTheRange) {
    struct Case {
        double In;
        long long Out;
    };
    // 4294967296 is 2^32, which would come out wrong if the value passed through a 32-bit integer.
    // Doubles just below 2^63 are 1024 apart, which is why the last row ends in 4784 instead of
    // 5807.
    const Case cases[] = {
        {DNAN, 0},
        {-3.9, -3},
        {1e15 + 0.5, 1000000000000000LL},
        {4294967296.0, 4294967296LL},
        {9223372036854775807.0, LLONG_MAX},  // the literal is 2^63
        {1e19, LLONG_MAX},
        {DINF, LLONG_MAX},
        {-9223372036854775808.0, LLONG_MIN},
        {-1e19, LLONG_MIN},
        {-DINF, LLONG_MIN},
        {9223372036854774784.0, 9223372036854774784LL},  // largest double below 2^63
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CheckedToInt64(c.In), c.Out) << "input " << c.In;
    }
}

TEST(MathUtilRounding, RoundToIntDoubleRoundsHalvesToEven) {
    // A tie goes to the even neighbour: 2.5 lies between 2 and 3 and gives 2, 3.5 gives 4. The
    // same rule at the bottom of the range sends -2147483647.5 to -2147483648, which is INT_MIN
    // without saturating. The rows one step away from a half, such as 2.5000000000000004, check
    // that only exact ties get this treatment.
    const DoubleCase cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {-0.5, 0},
        {-1.5, -2},
        {0.49999999999999994, 0},
        {2.5000000000000004, 3},
        {2.4999999999999996, 2},
        {-7.6, -8},
        {2147483646.5, 2147483646},
        {2147483647.4, INT_MAX},
        {2147483647.5, INT_MAX},  // rounds to 2^31, then saturates
        {-2147483648.5, INT_MIN},
        {-2147483647.5, INT_MIN},
        {DNAN, 0},
        {DINF, INT_MAX},
        {-DINF, INT_MIN},
    };
    for (const DoubleCase& c : cases) {
        EXPECT_EQ(RoundToInt(c.In), c.Out) << "input " << c.In;
    }
}

TEST(MathUtilRounding, RoundToIntFloatRoundsHalvesToEven) {
    // Above 2^23 a float has no fraction bits. Adding 0.5 to 8388609 would land between two floats
    // and round to 8388610, so a rounding method based on that addition would corrupt integers
    // that are already exact.
    const FloatCase cases[] = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {-0.5f, 0},
        {1.5f, 2},
        {0.49999997f, 0},  // the largest float below 0.5: adding 0.5 first would give 1
        {-0.49999997f, 0},
        {2.5000002f, 3},
        {8388609.0f, 8388609},  // odd integers above 2^23 stay as they are
        {8388610.0f, 8388610},
        {2147483647.0f, INT_MAX},
        {-2147483648.0f, INT_MIN},
        {FNAN, 0},
        {FINF, INT_MAX},
        {-FINF, INT_MIN},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(RoundToInt(c.In), c.Out) << "input " << c.In;
    }
}

TEST(MathUtilRounding, CeilToIntRoundsUpAndSaturates) {
    // Even a tiny positive fraction moves up a whole step (0.00001 gives 1), while exact integers
    // such as 13 stay put. For negative input, up means toward zero, so -2.5 gives -2.
    const FloatCase cases[] = {
        {12.2f, 13},
        {13.0f, 13},
        {-0.5f, 0},
        {-2.5f, -2},
        {0.00001f, 1},
        {2147483520.0f, 2147483520},
        {2147483647.0f, INT_MAX},  // 2^31: one past the range
        {3e38f, INT_MAX},
        {-3e38f, INT_MIN},
        {FNAN, 0},
        {FINF, INT_MAX},
        {-FINF, INT_MIN},
    };
    for (const FloatCase& c : cases) {
        EXPECT_EQ(CeilToInt(c.In), c.Out) << "input " << c.In;
    }
}

// Here the result stays floating point, so nothing saturates: 1e300 and the infinities come back
// unchanged. 4503599627370495.5 is 2^52 - 0.5, the largest double that still has a half, and its
// even neighbour is 2^52.
TEST(MathUtilRounding, RoundHalfEvenKeepsFloatingValuesAndSpecials) {
    EXPECT_EQ(RoundHalfEven(2.5f), 2.0f);
    EXPECT_EQ(RoundHalfEven(-3.5f), -4.0f);
    EXPECT_EQ(RoundHalfEven(1e30f), 1e30f);
    EXPECT_EQ(RoundHalfEven(4503599627370497.0), 4503599627370497.0);  // 2^52 + 1
    EXPECT_EQ(RoundHalfEven(4503599627370495.5), 4503599627370496.0);
    EXPECT_EQ(RoundHalfEven(1e300), 1e300);
    // NaN compares unequal to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(RoundHalfEven(FNAN)));
    EXPECT_EQ(RoundHalfEven(-FINF), -FINF);
    EXPECT_EQ(RoundHalfEven(DINF), DINF);
    // -0.4 rounds to a zero (of either sign).
    EXPECT_EQ(RoundHalfEven(-0.4f), 0.0f);
}

// Signed overflow is undefined in C++, so these helpers have to produce the result modulo 2^32 by
// other means. For example 100000 * 100000 is 10000000000, and taking away 2 * 2^32 leaves
// 1410065408.
TEST(MathUtilIntegers, WrappingArithmeticWrapsLikeTwosComplement) {
    EXPECT_EQ(WrappingAdd(INT_MAX, 1), INT_MIN);
    EXPECT_EQ(WrappingAdd(INT_MIN, -1), INT_MAX);
    EXPECT_EQ(WrappingAdd(-5, 3), -2);
    EXPECT_EQ(WrappingSub(INT_MIN, 1), INT_MAX);
    // The true result, 2^31, is one more than INT_MAX and wraps back to INT_MIN.
    EXPECT_EQ(WrappingSub(0, INT_MIN), INT_MIN);
    EXPECT_EQ(WrappingSub(3, 10), -7);
    EXPECT_EQ(WrappingMul(65536, 65536), 0);
    EXPECT_EQ(WrappingMul(INT_MIN, -1), INT_MIN);
    EXPECT_EQ(WrappingMul(INT_MAX, 2), -2);
    EXPECT_EQ(WrappingMul(-3, 7), -21);
    EXPECT_EQ(WrappingMul(100000, 100000), 1410065408);
    // Signed overflow is not allowed in a constant expression, so this compiles only while
    // WrappingAdd is constexpr and avoids it.
    static_assert(WrappingAdd(INT_MAX, INT_MAX) == -2);
}

TEST(MathUtilIntegers, SaturateToIntClampsToTheIntRange) {
    // The low 32 bits of 2^40 are zero, so a plain narrowing cast would give 0 here instead of a
    // limit.
    EXPECT_EQ(SaturateToInt(1LL << 40), INT_MAX);
    EXPECT_EQ(SaturateToInt(-(1LL << 40)), INT_MIN);
    EXPECT_EQ(SaturateToInt(LLONG_MIN), INT_MIN);
    EXPECT_EQ(SaturateToInt(LLONG_MAX), INT_MAX);
    EXPECT_EQ(SaturateToInt(2147483648LL), INT_MAX);
    EXPECT_EQ(SaturateToInt(2147483647LL), INT_MAX);
    EXPECT_EQ(SaturateToInt(-2147483648LL), INT_MIN);
    EXPECT_EQ(SaturateToInt(-5), -5);
}

TEST(MathUtilApproximately, UsesAMillionthOfTheLargerMagnitude) {
    const float tiny = std::numeric_limits<float>::denorm_min();
    struct Case {
        float A, B;
        bool Equal;
    };
    // At 1000000 the tolerance is about 1, so a gap of 0.9 passes and 1.5 fails. Near zero the
    // relative tolerance vanishes and a floor of a few denormal steps takes over: 7 steps pass, 8
    // do not. Infinity against 1 has both an infinite gap and an infinite tolerance, and must
    // still be unequal.
    const Case cases[] = {
        {1.0f, 1.0000005f, true},
        {1.0f, 1.000002f, false},
        {1.0000005f, 1.0f, true},
        {-1.0f, -1.0000005f, true},
        {1.0f, -1.0f, false},
        {1000000.0f, 1000000.9f, true},
        {1000000.0f, 1000001.5f, false},
        {0.0f, 0.0f, true},
        {0.0f, -0.0f, true},
        {0.0f, tiny, true},  // 1e-45
        {0.0f, tiny * 7, true},
        {0.0f, tiny * 8, false},
        {0.0f, 1e-40f, false},
        {0.0f, 1e-6f, false},
        {FNAN, FNAN, false},
        {FNAN, 1.0f, false},
        {FINF, 1.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Approximately(c.A, c.B), c.Equal) << c.A << " vs " << c.B;
    }
}

TEST(MathUtilFloat, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Clamp(-5.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Clamp(1.5f, 0.0f, 3.0f), 1.5f);
    EXPECT_EQ(Clamp01(1.25f), 1.0f);
    EXPECT_EQ(Clamp01(-0.25f), 0.0f);

    // Lerp clamps its factor to 0..1, while LerpUnclamped extrapolates: a factor of 2 gives 10 +
    // 10 * 2 = 30.
    EXPECT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);

    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // The range may run downward: (12.5 - 20) / (10 - 20) = 0.75.
    EXPECT_EQ(InverseLerp(20.0f, 10.0f, 12.5f), 0.75f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_EQ(InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    // Equal ends would divide by zero, so the result is defined as 0.
    EXPECT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(MathUtilFloat, MoveTowardsStepsAndLandsExactly) {
    EXPECT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_EQ(MoveTowards(4.0f, 4.0f, 0.0f), 4.0f);

    float v = 0.0f;
    int steps = 0;
    // The exact comparison ends the loop only because the last step returns the target itself
    // instead of overshooting. The cap of 100 turns a function that never lands into a failure
    // instead of a hang, and the limit of 11 leaves one step for accumulated rounding of 0.1.
    while (v != 1.0f && steps < 100) {
        v = MoveTowards(v, 1.0f, 0.1f);
        ++steps;
    }
    EXPECT_EQ(v, 1.0f);
    EXPECT_LE(steps, 11);
}

TEST(MathUtilFloat, RepeatAndPingPong) {
    struct Case {
        float T, Length, Repeat, PingPong;
    };
    // Repeat wraps into one length, also from below: -0.5 with length 2 gives 1.5. PingPong has a
    // period of two lengths and runs back in the second half, so 3 gives 4 - 3 = 1, and 2 is the
    // peak where Repeat is already back at 0. A zero, negative or NaN length gives 0 for both.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f},   {0.5f, 2.0f, 0.5f, 0.5f},  {2.0f, 2.0f, 0.0f, 2.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},   {5.5f, 2.0f, 1.5f, 1.5f},  {-0.5f, 2.0f, 1.5f, 0.5f},
        {-3.0f, 2.0f, 1.0f, 1.0f},  {4.0f, 2.0f, 0.0f, 0.0f},  {7.0f, 0.0f, 0.0f, 0.0f},
        {7.0f, -2.0f, 0.0f, 0.0f},  {7.0f, FNAN, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Repeat(c.T, c.Length), c.Repeat) << "t " << c.T << " length " << c.Length;
        EXPECT_FLOAT_EQ(PingPong(c.T, c.Length), c.PingPong) << "t " << c.T << " length " << c.Length;
    }
}

TEST(MathUtilFloat, SignAndAngleConstants) {
    EXPECT_EQ(Sign(3.0f), 1.0f);
    // Zero counts as positive, so callers cannot use Sign to detect it.
    EXPECT_EQ(Sign(0.0f), 1.0f);
    EXPECT_EQ(Sign(-0.001f), -1.0f);
    EXPECT_FLOAT_EQ(PI, 3.14159265f);
    EXPECT_FLOAT_EQ(180.0f * Deg2Rad, PI);
    EXPECT_FLOAT_EQ(PI * Rad2Deg, 180.0f);
    EXPECT_FLOAT_EQ(Deg2Rad * Rad2Deg, 1.0f);
}

}  // namespace
}  // namespace Engine::Math
