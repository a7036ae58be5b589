// Visibility of a one-unit box, and points out of view.
#include "Vostrel/Scripts/Utilities/CameraHelper.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Input/Screen.h"
#include "Engine/Math/MathUtil.h"
#include "Support/AppFixture.h"

using Utilities::CameraHelper;
using Engine::Vector3;

namespace {

class CameraHelperTest : public TestSupport::AppFixture {
protected:
    // Angles are in degrees: an x angle of 90 looks straight down. The camera belongs to the app's
    // scene, so the tests do not free it.
    Engine::Camera* MakeCamera(Vector3 position, Vector3 euler, float fov = 60.0f) {
        Engine::SceneObject* o = App().CreateObject("camera");
        o->GetTransform().SetPosition(position);
        o->GetTransform().SetEulerAngles(euler);
        auto* cam = o->AddComponent<Engine::Camera>();
        cam->FieldOfView = fov;
        return cam;
    }
};

}  // namespace

TEST_F(CameraHelperTest, AOneUnitBoxCountsWhileAnyOfItIsInView) {
    // A square screen makes the horizontal and vertical fields of view equal, so half of 60
    // degrees can be used for the right edge below.
    Engine::Screen::SetSize(1000, 1000);
    Engine::Camera* cam = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Half the width of the view at a distance of 20, about 11.55. A box centred 0.4 beyond it
    // still reaches 0.1 inside, while at 1.5 its near side is a full unit outside.
    const float edge = 20.0f * std::tan(30.0f * Engine::Math::Deg2Rad);
    EXPECT_TRUE(CameraHelper::IsRenderingInCamera(cam, {0, 0, 20}));
    EXPECT_TRUE(CameraHelper::IsRenderingInCamera(cam, {edge + 0.4f, 0, 20}));   // crossing the right edge
    EXPECT_FALSE(CameraHelper::IsRenderingInCamera(cam, {edge + 1.5f, 0, 20}));  // clear of it
    // The box spans z from -3.5 to -2.5, wholly behind the camera.
    EXPECT_FALSE(CameraHelper::IsRenderingInCamera(cam, {0, 0, -3}));
}

TEST_F(CameraHelperTest, WithoutACameraEverythingCountsAsVisible) {
    EXPECT_TRUE(CameraHelper::IsRenderingInCamera(nullptr, {1e6f, 0, 0}));
}

TEST_F(CameraHelperTest, RandomPointsOutOfViewLieOnTheGround25UnitsAway) {
    // Looking down the road from behind the target.
    Engine::Camera* cam = MakeCamera({0, 5, -10}, {15, 0, 0});
    Engine::SceneObject* target = App().CreateObject("target");
    // Off the origin and above the ground, so a point measured from the origin, or one that kept
    // the target's height, would fail.
    target->GetTransform().SetPosition({3, 2, 4});
    // The points are random, so several draws are checked.
    for (int i = 0; i < 20; ++i) {
        const Vector3 p = CameraHelper::GetRandomPointOutCamera(cam, target->GetTransform());
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_NEAR(std::hypot(p.x - 3.0f, p.z - 4.0f), 25.0f, 1e-3f);
        EXPECT_FALSE(CameraHelper::IsRenderingInCamera(cam, p));
    }
    // A warning would mean that a search had given up without finding a point.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(CameraHelperTest, GivesUpAfterAHundredDrawsWhenEverythingIsInView) {
    // High above the target, looking straight down with a very wide view.
    Engine::Camera* cam = MakeCamera({0, 10, 0}, {90, 0, 0}, 179.0f);
    // Left at the origin, 10 units below the camera. Half of 179 degrees covers a radius of about
    // 10 tan(89.5), some 1146 units, so no point 25 units away can be out of view.
    Engine::SceneObject* target = App().CreateObject("target");
    const Vector3 p = CameraHelper::GetRandomPointOutCamera(cam, target->GetTransform());
    // After giving up, the helper still returns a point at the usual distance, though a visible
    // one; the warning is the only sign.
    EXPECT_TRUE(CameraHelper::IsRenderingInCamera(cam, p));
    EXPECT_NEAR(std::hypot(p.x, p.z), 25.0f, 1e-3f);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Warning, "No point out of the camera's view was found"));
}
