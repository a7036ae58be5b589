// The primitive meshes: well formed, wound toward their normals, closed shapes
// facing outward, and as large as asked.
#include "Engine/Render/Primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace Engine;

namespace {

// Builds each primitive and tests its geometry triangle by triangle, then compares the bounding
// box with the expected size. One table of shapes feeds a shared test, where convex shapes also
// have to face away from an inner point. Two further tests pin down how the car body and the wheel
// are placed on the axes.
struct ShapeCase {
    std::string Name;
    // A function and not a finished mesh, so the shape is built inside the running test and not
    // while the cases are registered.
    std::function<MeshData()> Build;
    Vector3 Size;    // of the bounding box
    Vector3 Inside;  // a point every face of a convex part looks away from (used by convex shapes)
    bool Convex;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.Name; }

class PrimitiveShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveShapes, AreWellFormedWoundTowardTheirNormalsAndSized) {
    const ShapeCase& c = GetParam();
    const MeshData m = c.Build();
    // Stops the test here, because the loop below uses the indices to reach into the positions and
    // normals.
    ASSERT_TRUE(m.IsValid());
    EXPECT_GT(m.TriangleCount(), 0);
    for (int t = 0; t < m.TriangleCount(); ++t) {
        const Vector3 a = m.Positions[m.Indices[3 * t]], b = m.Positions[m.Indices[3 * t + 1]],
                      d = m.Positions[m.Indices[3 * t + 2]];
        // The winding sets the direction of this vector, and its length is twice the triangle's
        // area.
        const Vector3 face = Vector3::Cross(b - a, d - a);
        ASSERT_GT(face.Magnitude(), 1e-7f) << "triangle " << t << " has no area";
        const Vector3 n = m.Normals[m.Indices[3 * t]];
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(Vector3::Dot(face, n), 0.0f) << "triangle " << t;
        if (c.Convex) {
            // The vector from the inner point to the triangle's centre must agree with the face
            // direction, so the face looks outward.
            EXPECT_GT(Vector3::Dot(face, (a + b + d) / 3.0f - c.Inside), 0.0f) << "triangle " << t;
        }
    }
    const Vector3 size = m.LocalBounds().Size();
    EXPECT_NEAR(size.x, c.Size.x, 1e-4f);
    EXPECT_NEAR(size.y, c.Size.y, 1e-4f);
    EXPECT_NEAR(size.z, c.Size.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Each, PrimitiveShapes,
    ::testing::Values(
        ShapeCase{"Box", [] { return Primitives::Box({2, 1, 3}); }, {2, 1, 3}, {0, 0, 0}, true},
        ShapeCase{"BoxFromNegativeSize", [] { return Primitives::Box({-1, 1, 1}); }, {1, 1, 1}, {0, 0, 0}, true},
        ShapeCase{"Sphere", [] { return Primitives::Sphere(0.5f, 16, 8); }, {1, 1, 1}, {0, 0, 0}, true},
        ShapeCase{"CoarsestSphere", [] { return Primitives::Sphere(1.0f, 0, 0); }, {1.5f, 2, 1.7320508f}, {0, 0, 0}, true},
        ShapeCase{"Cylinder", [] { return Primitives::Cylinder(0.5f, 2.0f, 12); }, {1, 2, 1}, {0, 0, 0}, true},
        ShapeCase{"Plane", [] { return Primitives::Plane(4, 6); }, {4, 0, 6}, {0, -1, 0}, true},
        ShapeCase{"Wheel", [] { return Primitives::Wheel(0.4f, 0.2f, 12); }, {0.23f, 0.8f, 0.8f}, {0, 0, 0}, false},
        ShapeCase{"CarBody", [] { return Primitives::CarBody(4, 2, 1.5f); }, {2, 1.5f, 4}, {0, 0, 0}, false}),
    [](const auto& info) { return info.param.Name; });

TEST(Primitives, TheCarBodyStandsOnTheGroundWithItsCabinBehindTheNose) {
    const MeshData m = Primitives::CarBody(4, 2, 1.5f);
    const Bounds b = m.LocalBounds();
    EXPECT_NEAR(b.Min().y, 0.0f, 1e-6f);
    float roofFront = -1e9f;
    for (const Vector3& p : m.Positions) {
        // The body is 1.5 high, so this picks the roof's vertices, and the largest z among them is
        // the roof's front edge.
        if (p.y > 1.49f) roofFront = std::max(roofFront, p.z);
    }
    EXPECT_LT(roofFront, 0.0f);
}

TEST(Primitives, TheWheelRollsAboutTheXAxis) {
    const MeshData m = Primitives::Wheel(0.4f, 0.2f, 16);
    // The distance from the x axis may not exceed the radius at any vertex, with a little room for
    // rounding.
    for (const Vector3& p : m.Positions) EXPECT_LE(std::hypot(p.y, p.z), 0.4f + 1e-5f);
}

}  // namespace
