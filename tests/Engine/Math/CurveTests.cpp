/*
 * Checks curves made of keys sorted by time, each with a value and an incoming and outgoing
 * tangent. Evaluate blends the two keys around a time with a cubic Hermite polynomial and holds
 * the end values outside them. The tests go from the ready-made shapes to single segments and then
 * to adding keys, where refused keys return -1.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <limits>

#include "Engine/Math/Curve.h"
#include "Support/LogCapture.h"

namespace Engine {
namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

TEST(Curve, EmptyIsZeroAndOneKeyIsConstant) {
    Curve empty;
    EXPECT_EQ(empty.Length(), 0);
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);

    Curve single;
    // AddKey returns the index of the new key.
    EXPECT_EQ(single.AddKey(2.0f, 7.0f), 0);
    // With a single key the time plays no part, so even a time that is not a number gives the
    // value.
    for (float t : {-10.0f, 2.0f, 3.0f, NAN_F}) {
        EXPECT_EQ(single.Evaluate(t), 7.0f) << "t " << t;
    }
}

TEST(Curve, LinearIsAStraightLineClampedOutside) {
    Curve line = Curve::Linear(0, 0, 2, 10);
    ASSERT_EQ(line.Length(), 2);
    struct Case {
        float T, V;
    };
    const Case cases[] = {{-1, 0}, {0, 0}, {0.5f, 2.5f}, {1, 5}, {1.5f, 7.5f}, {2, 10}, {3, 10}};
    for (const Case& c : cases) {
        EXPECT_NEAR(line.Evaluate(c.T), c.V, 1e-5f) << "t " << c.T;
    }
    Curve down = Curve::Linear(1, 4, -1, 0);  // given backwards: still sorted
    EXPECT_EQ(down.Keys()[0].Time, -1.0f);
    // Halfway between (-1, 0) and (1, 4).
    EXPECT_NEAR(down.Evaluate(0), 2.0f, 1e-6f);
    // Both ends share a time, so only one key remains, and it carries the second value.
    Curve instant = Curve::Linear(1, 4, 1, 9);
    EXPECT_EQ(instant.Length(), 1);
    EXPECT_EQ(instant.Evaluate(0), 9.0f);
}

TEST(Curve, EaseInOutIsASmoothStep) {
    Curve ease = Curve::EaseInOut(1, 10, 3, 20);
    struct Case {
        float T, V;
    };
    // 10 + 10 * (3s^2 - 2s^3) with s = (t - 1) / 2.
    const Case cases[] = {{0, 10}, {1, 10}, {1.5f, 11.5625f}, {2, 15}, {2.5f, 18.4375f}, {3, 20}, {4, 20}};
    // For example t = 1.5 gives s = 0.25, so 3 * 0.0625 - 2 * 0.015625 = 0.15625 and the value is
    // 11.5625.
    for (const Case& c : cases) {
        EXPECT_NEAR(ease.Evaluate(c.T), c.V, 1e-5f) << "t " << c.T;
    }
    // Flat at both ends.
    EXPECT_NEAR(ease.Evaluate(1.001f), 10.0f, 1e-4f);
    // Near the end the curve has almost stopped changing, so a step of 0.001 in time moves the
    // value by far less than a straight line would.
    EXPECT_NEAR(ease.Evaluate(2.999f), 20.0f, 1e-4f);
}

TEST(Curve, ConstantHoldsEverywhere) {
    Curve flat = Curve::Constant(0, 5, 3);
    EXPECT_EQ(flat.Length(), 2);
    for (float t : {-1.0f, 0.0f, 1.3f, 5.0f, 9.0f}) {
        EXPECT_EQ(flat.Evaluate(t), 3.0f) << "t " << t;
    }
}

TEST(Curve, SegmentsUseTheLeftOutTangentAndTheRightInTangent) {
    // The tangents that face away from the segment must not matter.
    Curve c({Keyframe(0, 0, 100, 2), Keyframe(1, 0, 0, -100)});
    // h10(0.5) * dt * 2 = 0.125 * 2
    EXPECT_NEAR(c.Evaluate(0.5f), 0.25f, 1e-6f);
    // A steeper segment scales with its length: slope 2 over dt = 4.
    Curve wide({Keyframe(0, 0, 0, 2), Keyframe(4, 0, 0, 0)});
    // The same weight as above times the length: 0.125 * 4 * 2 = 1.
    EXPECT_NEAR(wide.Evaluate(2), 1.0f, 1e-6f);
    Curve arriving({Keyframe(0, 0, 0, 0), Keyframe(1, 0, 2, 0)});
    // The incoming tangent has the weight -0.125 at the middle, so a positive slope on arrival
    // pulls the curve below zero: -0.125 * 1 * 2 = -0.25.
    EXPECT_NEAR(arriving.Evaluate(0.5f), -0.25f, 1e-6f);
}

TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
    Curve step({Keyframe(0, 1, 0, INF), Keyframe(1, 5, 0, 0), Keyframe(2, 3, 0, 0)});
    EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(step.Evaluate(0.999f), 1.0f);
    // The jump happens exactly at the next key, which already counts with its own value.
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
    EXPECT_NEAR(step.Evaluate(1.5f), 4.0f, 1e-6f);  // ordinary segment after it
}

TEST(Curve, AddKeyKeepsKeysSortedAndRefusesDuplicateTimes) {
    Curve c;
    EXPECT_EQ(c.AddKey(Keyframe(2, 20)), 0);
    // The index is the position after sorting: time 0 goes in front of time 2 and takes index 0.
    EXPECT_EQ(c.AddKey(Keyframe(0, 0)), 0);
    EXPECT_EQ(c.AddKey(Keyframe(1, 10)), 1);
    EXPECT_EQ(c.AddKey(Keyframe(3, 30)), 3);
    // A key at an existing time is refused, not replaced; the value at time 1 is still 10 at the
    // end.
    EXPECT_EQ(c.AddKey(Keyframe(1, 99)), -1);
    EXPECT_EQ(c.AddKey(1.0f, 99.0f), -1);
    ASSERT_EQ(c.Length(), 4);
    const float times[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(c.Keys()[static_cast<std::size_t>(i)].Time, times[i]);
    }
    EXPECT_EQ(c.Keys()[1].Value, 10.0f);
}

TEST(Curve, AddKeyWithAValueGetsSmoothTangents) {
    Curve c;
    c.AddKey(0.0f, 0.0f);
    c.AddKey(4.0f, 4.0f);
    // The new key's value of 3 does not enter its tangents: the neighbours alone give (4 - 0) / (4
    // - 0) = 1.
    EXPECT_EQ(c.AddKey(1.0f, 3.0f), 1);
    // Middle key: slope through its neighbours (0,0) and (4,4).
    EXPECT_FLOAT_EQ(c.Keys()[1].InTangent, 1.0f);
    EXPECT_FLOAT_EQ(c.Keys()[1].OutTangent, 1.0f);
    // End keys are flat and the neighbours keep what they had.
    EXPECT_EQ(c.Keys()[0].OutTangent, 0.0f);
    EXPECT_EQ(c.Keys()[2].InTangent, 0.0f);
    // A new key in front of all others has a neighbour on one side only and so gets flat tangents.
    EXPECT_EQ(c.AddKey(-1.0f, 5.0f), 0);
    EXPECT_EQ(c.Keys()[0].InTangent, 0.0f);
    EXPECT_EQ(c.Keys()[0].OutTangent, 0.0f);
    // Passes through every key.
    for (const Keyframe& k : c.Keys()) {
        EXPECT_FLOAT_EQ(c.Evaluate(k.Time), k.Value);
    }
}

TEST(Curve, NonFiniteTimesAndDuplicatesAreRefusedWithAnError) {
    // Has to exist before the first key is added, or that key's error would not be counted.
    TestSupport::LogCapture log;
    Curve c;
    EXPECT_EQ(c.AddKey(NAN_F, 1.0f), -1);
    EXPECT_EQ(c.AddKey(Keyframe(INF, 1.0f)), -1);
    EXPECT_EQ(c.Length(), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Curve: key time is not a finite number; key ignored"));

    // Cleared so that the messages checked below can only come from the constructor.
    log.Clear();
    // Of these four keys the infinite time and the second key at time 1 are dropped, and the other
    // two end up sorted.
    Curve built({Keyframe(1, 1), Keyframe(-INF, 0), Keyframe(0, 5), Keyframe(1, 2)});
    ASSERT_EQ(built.Length(), 2);
    EXPECT_EQ(built.Keys()[0].Time, 0.0f);
    EXPECT_EQ(built.Keys()[1].Value, 1.0f);  // the first key at time 1 wins
    EXPECT_TRUE(log.Has(LogLevel::Error, "Curve: key time is not a finite number; key ignored"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Curve: two keys share a time; the later one is ignored"));
}

}  // namespace
}  // namespace Engine
