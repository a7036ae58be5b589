/*
 * Checks the vector types' arithmetic against small hand-computed results, with the corner cases
 * where a formula could divide by zero, overshoot or overflow. The tests share no state, so they
 * can run in any order. A length or a non-zero normalised direction is compared with a tolerance,
 * since it comes out of a square root.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector2Int.h"
#include "Engine/Math/Vector3.h"

namespace Engine {
namespace {

TEST(Vector3, CrossFollowsTheRightHandRule) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
}

TEST(Vector3, NormalizedLeavesTinyVectorsAtZero) {
    EXPECT_TRUE(Vector3::ApproxEqual(Vector3{3, 0, 4}.Normalized(), {0.6f, 0, 0.8f}));
    // A length of 1e-6 is already too short to divide by, so the result is zero rather than a unit
    // vector made of rounding noise.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector3::Zero().Normalized(), Vector3::Zero());
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
}

TEST(Vector3, MoveTowardsLerpAndProjection) {
    EXPECT_TRUE(Vector3::ApproxEqual(Vector3::MoveTowards({0, 0, 0}, {0, 0, 10}, 4), {0, 0, 4}));
    // The remaining distance 1 is less than the step 4, so the move ends on the target instead of
    // passing it.
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 9}, {0, 0, 10}, 4), Vector3(0, 0, 10));
    EXPECT_EQ(Vector3::MoveTowards({1, 2, 3}, {1, 2, 3}, 0), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 7), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, -1), Vector3(-2, -4, -6));
    // The normal need not be of unit length: 10 / 4 * (0, 2, 0) = (0, 5, 0) is taken away.
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 5, -2}, {0, 2, 0}), Vector3(3, 0, -2));
    EXPECT_EQ(Vector3::ProjectOnPlane({3, 5, -2}, Vector3::Zero()), Vector3(3, 5, -2));
    EXPECT_EQ(Vector3::Scale({1, 2, 3}, {2, 0, -1}), Vector3(2, 0, -3));
}

TEST(Vector2, BasicArithmetic) {
    EXPECT_EQ(Vector2(1, 2) + Vector2(3, 4), Vector2(4, 6));
    EXPECT_EQ(2.0f * Vector2(1, -2), Vector2(2, -4));
    EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, 2), Vector2(4, 8));
}

TEST(Vector2Int, ArithmeticAndComparison) {
    EXPECT_EQ(Vector2Int(1, 2) + Vector2Int(3, -4), Vector2Int(4, -2));
    EXPECT_EQ(Vector2Int(1, 2) - Vector2Int(3, -4), Vector2Int(-2, 6));
    EXPECT_EQ(-Vector2Int(5, -6), Vector2Int(-5, 6));
    EXPECT_NE(Vector2Int(1, 2), Vector2Int(2, 1));
    Vector2Int v = Vector2Int::One();
    v += {2, 3};
    v -= Vector2Int::One();
    EXPECT_EQ(v, Vector2Int(2, 3));
}

TEST(Vector2Int, ArithmeticWrapsInsteadOfOverflowing) {
    // Plain signed overflow is undefined in C++, so the operators have to wrap by other means.
    EXPECT_EQ(Vector2Int(INT_MAX, 0) + Vector2Int(1, 0), Vector2Int(INT_MIN, 0));
    EXPECT_EQ(Vector2Int(0, INT_MIN) - Vector2Int(0, 1), Vector2Int(0, INT_MAX));
    EXPECT_EQ(-Vector2Int(INT_MIN, 0), Vector2Int(INT_MIN, 0));
}

}  // namespace
}  // namespace Engine
