/*
 * Checks the axis-aligned box, which is built from a centre and a full size and stores half the
 * size as its extents. The tests compare exactly, since the chosen numbers can be halved and added
 * without rounding. Faces count as part of the box, both for points and for overlap.
 */
#include <gtest/gtest.h>

#include "Engine/Math/Bounds.h"

namespace Engine {
namespace {

TEST(Bounds, CornersAndSize) {
    Bounds b({1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(b.Extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.Size(), Vector3(2, 4, 6));
    EXPECT_EQ(b.Min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.Max(), Vector3(2, 4, 6));

    // The centre is the midpoint of the corners, for x (-1 + 3) / 2 = 1, and the extents are half
    // their distance.
    b.SetMinMax({-1, -1, -1}, {3, 1, 5});
    EXPECT_EQ(b.Center, Vector3(1, 0, 2));
    EXPECT_EQ(b.Extents, Vector3(2, 1, 3));
    // Changing the size keeps the centre: (1, 0, 2) minus half of 10 on each axis gives the new
    // minimum.
    b.SetSize({10, 10, 10});
    EXPECT_EQ(b.Min(), Vector3(-4, -5, -3));
}

TEST(Bounds, ContainsCountsTheFaces) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({0, 0, 0}));
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_TRUE(b.Contains({-1, 0.5f, 1}));
    EXPECT_FALSE(b.Contains({1.001f, 0, 0}));
    EXPECT_FALSE(b.Contains({0, -1.5f, 0}));
    EXPECT_FALSE(b.Contains({0, 0, 2}));
}

TEST(Bounds, IntersectsNeedsOverlapOnEveryAxis) {
    Bounds a({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(a.Intersects(Bounds({1.5f, 0, 0}, {2, 2, 2})));
    EXPECT_TRUE(a.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_TRUE(a.Intersects(Bounds({0, 0, 0}, {0.5f, 0.5f, 0.5f})));  // inside
    EXPECT_FALSE(a.Intersects(Bounds({2.5f, 0, 0}, {2, 2, 2})));
    EXPECT_FALSE(a.Intersects(Bounds({1.5f, 0, 3}, {2, 2, 2})));  // overlaps on x only
    // The test must give the same answer with the two boxes swapped.
    EXPECT_TRUE(Bounds({1.5f, 1.5f, 1.5f}, {2, 2, 2}).Intersects(a));
}

TEST(Bounds, EncapsulateGrowsJustEnough) {
    Bounds b({0, 0, 0}, {2, 2, 2});
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    b.Encapsulate(Vector3{0, 0, 0});  // already inside: no change
    EXPECT_EQ(b.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 1));
    // This box spans (-1, -6, -4) to (1, -4, 4). Each corner coordinate moves only where it
    // reaches further out, so the maximum x stays 3.
    b.Encapsulate(Bounds({0, -5, 0}, {2, 2, 8}));
    EXPECT_EQ(b.Min(), Vector3(-1, -6, -4));
    EXPECT_EQ(b.Max(), Vector3(3, 1, 4));

    // A box of zero size is a valid start and counts as its single point: the result spans exactly
    // from (5, 5, 5) to the new one.
    Bounds point({5, 5, 5}, Vector3::Zero());
    point.Encapsulate(Vector3{7, 3, 5});
    EXPECT_EQ(point.Center, Vector3(6, 4, 5));
    EXPECT_EQ(point.Size(), Vector3(2, 2, 0));
}

TEST(Bounds, ClosestPointClampsOntoTheBox) {
    Bounds b({0, 0, 0}, {2, 4, 6});
    EXPECT_EQ(b.ClosestPoint({0.5f, -1, 2}), Vector3(0.5f, -1, 2));  // inside
    EXPECT_EQ(b.ClosestPoint({5, 0, 0}), Vector3(1, 0, 0));
    // Each axis is clamped on its own, so a point outside on all three lands on a corner.
    EXPECT_EQ(b.ClosestPoint({-5, 10, -10}), Vector3(-1, 2, -3));
}

}  // namespace
}  // namespace Engine
