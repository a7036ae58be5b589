// The billboard that turns with the main camera.
#include "Vostrel/Scripts/Utilities/LookAtCamera.h"

#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Render/Camera.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::LookAtCamera;

namespace {

class LookAtCameraTest : public TestSupport::AppFixture {
protected:
    // The tag makes this the main camera; the billboard is never handed the camera directly.
    Camera* MakeMainCamera() {
        auto* cam = App().CreateObject("main")->AddComponent<Camera>();
        cam->TaggedMain = true;
        return cam;
    }
};

}  // namespace

TEST_F(LookAtCameraTest, FacesTheWayTheCameraFacesTurnedByMinusOneDegree) {
    Camera* cam = MakeMainCamera();
    SceneObject* sign = App().CreateObject("sign");
    sign->AddComponent<LookAtCamera>();
    const Vector3 cameraAngles[] = {{0, 0, 0}, {30, 45, 0}, {-10, 200, 15}};
    for (Vector3 angles : cameraAngles) {
        cam->GetTransform().SetEulerAngles(angles);
        RunFrames(1);
        // The extra turn stands on the right, so it is made in the camera's already turned frame.
        // With the factors swapped it would go about the world's vertical, which gives the same
        // result for {0, 0, 0} but not for {30, 45, 0}.
        Quaternion expected = Quaternion::Euler(angles) * Quaternion::Euler(0, -1, 0);
        EXPECT_TRUE(Quaternion::ApproxEqual(sign->GetTransform().Rotation(), expected));
        // One degree off the camera, about the billboard's own vertical axis.
        EXPECT_NEAR(Quaternion::Angle(sign->GetTransform().Rotation(), cam->GetTransform().Rotation()), 1.0f, 0.05f);
    }
}

TEST_F(LookAtCameraTest, WithoutAMainCameraTheBillboardIsLeftAlone) {
    SceneObject* sign = App().CreateObject("sign");
    // A rotation other than the default, so that a reset would show.
    sign->GetTransform().SetEulerAngles({0, 70, 0});
    const Quaternion before = sign->GetTransform().Rotation();
    sign->AddComponent<LookAtCamera>();
    RunFrames(3);
    EXPECT_EQ(sign->GetTransform().Rotation(), before);
    EXPECT_TRUE(Logs().Entries().empty());
}

TEST_F(LookAtCameraTest, ACameraDestroyedLaterLeavesTheLastRotation) {
    Camera* cam = MakeMainCamera();
    cam->GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject* sign = App().CreateObject("sign");
    sign->AddComponent<LookAtCamera>();
    RunFrames(1);
    const Quaternion last = sign->GetTransform().Rotation();
    // The frames after this must neither turn the sign nor log anything, so the component has to
    // cope with its camera disappearing between frames.
    App().Destroy(&cam->Object());
    RunFrames(3);
    EXPECT_EQ(sign->GetTransform().Rotation(), last);
    EXPECT_TRUE(Logs().Entries().empty());
}
