// Vector, layer-mask and transform utilities.
#include "Vostrel/Scripts/Extensions/Vector3Extensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Extensions/LayerMaskExtensions.h"
#include "Vostrel/Scripts/Extensions/TransformExtensions.h"

using namespace Vostrel::Scripts::Extensions;
using Engine::Vector2;
using Engine::Vector2Int;
using Engine::Vector3;

TEST(Vector3Extensions, CopiesWithOneCoordinateReplacedOrIncreased) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Vector3Extensions::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(Vector3Extensions::WithZ(v, 9), Vector3(1, 2, 9));
    EXPECT_EQ(Vector3Extensions::WithAddedX(v, 1), Vector3(2, 2, 3));
    EXPECT_EQ(Vector3Extensions::WithAddedY(v, -2), Vector3(1, 0, 3));
    EXPECT_EQ(Vector3Extensions::WithAddedZ(v, 0.5f), Vector3(1, 2, 3.5f));
    // The result is the target minus the vector: 4 - 1, 4 - 2 and 4 - 3.
    EXPECT_EQ(Vector3Extensions::FromThisTo(v, {4, 4, 4}), Vector3(3, 2, 1));
}

TEST(Vector3Extensions, ToVector2ReadsAnythingButXYAsXZ) {
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::ToVector2(v, VectorPlane::XY), Vector2(1, 2));
    EXPECT_EQ(Vector3Extensions::ToVector2(v, VectorPlane::XZ), Vector2(1, 3));
    // The value 7 names no plane. It is read as XZ, so a bad value gives a ground position instead
    // of an error.
    EXPECT_EQ(Vector3Extensions::ToVector2(v, static_cast<VectorPlane>(7)), Vector2(1, 3));
}

// Below a small distance the direction is zero instead of a normalised rounding error; the first
// pair is only about a millionth apart. The second difference has length 5, which gives 3/5 and
// 4/5.
TEST(Vector3Extensions, DirectionToIsZeroForPointsTooClose) {
    EXPECT_EQ(Vector3Extensions::DirectionTo({1, 1, 1}, {1, 1, 1.000001f}), Vector3::Zero());
    EXPECT_TRUE(Vector3::ApproxEqual(Vector3Extensions::DirectionTo({0, 0, 0}, {3, 0, 4}), {0.6f, 0, 0.8f}));
}

// x and z are divided by the grid size and rounded, and y plays no part. Halves go to the even
// neighbour, so 2.5 becomes 2 but 3.5 becomes 4. A negative grid flips the signs, a zero grid
// gives the origin, and quotients beyond the range of int stop at its limits.
TEST(Vector3Extensions, GridPositionsRoundHalvesToEven) {
    struct Case {
        Vector3 V;
        float Grid;
        Vector2Int Expected;
    };
    const Case cases[] = {
        {{2.5f, 7, -2.5f}, 1, {2, -2}},
        {{3.5f, 0, 3.5f}, 1, {4, 4}},
        {{5, 0, -5}, 2, {2, -2}},   // 2.5 and -2.5
        {{7, 0, 1.4f}, 2, {4, 1}},  // 3.5 and 0.7
        {{1, 0, 1}, -1, {-1, -1}},
        {{1, 0, 1}, 0, {0, 0}},     // no grid
        {{1e30f, 0, -1e30f}, 1e-10f, {INT_MAX, INT_MIN}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector3Extensions::ToGridPosition(c.V, c.Grid), c.Expected) << c.V.x << " / " << c.Grid;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A coordinate that is not a number becomes 0 without spoiling the other one, which still
    // rounds to 1.
    EXPECT_EQ(Vector3Extensions::ToGridPosition({nan, 0, 1}, 1), Vector2Int(0, 1));
}

// Only the low five bits of the layer count, so 33 reads bit 1, which is set, and 32 reads bit 0,
// which is not. Without the masking, shifting by 32 or by -1 would be undefined.
TEST(LayerMaskExtensions, TheLayerIsTakenModulo32) {
    const std::uint32_t mask = (1u << 1) | (1u << 31);
    EXPECT_TRUE(LayerMaskExtensions::Contains(mask, 1));
    EXPECT_TRUE(LayerMaskExtensions::Contains(mask, 33));
    EXPECT_FALSE(LayerMaskExtensions::Contains(mask, 0));
    EXPECT_FALSE(LayerMaskExtensions::Contains(mask, 32));
    EXPECT_TRUE(LayerMaskExtensions::Contains(mask, 31));
    EXPECT_TRUE(LayerMaskExtensions::Contains(mask, -1));  // -1 & 31 is 31
}

class TransformExtensionsTest : public TestSupport::AppFixture {};

// The parent is moved and scaled so that local and world values differ: a local x of 1 would put
// the child at world x 10 + 2 * 1 = 12. The position is compared only after three writes, so each
// one must also leave the other two coordinates as they were.
TEST_F(TransformExtensionsTest, WritesTheWorldPosition) {
    Engine::SceneObject* parent = App().CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetLocalScale({2, 2, 2});
    Engine::SceneObject* child = App().CreateObject("child", parent);
    Engine::Transform& t = child->GetTransform();
    TransformExtensions::SetX(t, 1);
    TransformExtensions::SetY(t, 2);
    TransformExtensions::SetZ(t, 3);
    EXPECT_TRUE(Vector3::ApproxEqual(t.Position(), {1, 2, 3}));
    TransformExtensions::AddX(t, 1);
    TransformExtensions::AddY(t, -1);
    TransformExtensions::AddZ(t, 0.5f);
    EXPECT_TRUE(Vector3::ApproxEqual(t.Position(), {2, 1, 3.5f}));
}
