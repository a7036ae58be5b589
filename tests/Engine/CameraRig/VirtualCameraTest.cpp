// Where a virtual camera puts the main camera: follow and look-at targets with their offsets.
#include "Engine/CameraRig/VirtualCamera.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/CameraRig/CameraRig.h"
#include "Engine/Core/Application.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Render/Camera.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Places follow and look-at targets around a virtual camera, runs frames and checks where the main
// camera ends up and which way it faces. A table of poses covers the combinations of targets and
// offsets with one frame each. Separate tests cover a moving target, a destroyed target and a
// scene without a main camera. Positions and forward vectors are compared component by component
// within a small tolerance, because the rotations involved leave rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

struct PoseCase {
    std::string Name;
    bool Follow = false;
    // Matters only together with Follow: the offset is then turned by the target's rotation before
    // it is added.
    bool TargetSpace = false;
    bool LookAt = false;
    Vector3 AimOffset;
    Vector3 LookAtPosition{0, 0, 20};
    // Expected for both the main camera and the virtual camera's own transform.
    Vector3 ExpectedPosition;
    Vector3 ExpectedForward;
};

void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.Name; }

// The follow target stands at (1, 2, 3) turned 90 degrees about y; the virtual
// camera itself stands at (0, 5, 0) turned 180 degrees about y, offset (0, 1, -4).
const PoseCase POSE_CASES[] = {
    {"NoTargetsKeepsItsOwnPlace", false, false, false, {}, {}, {0, 5, 0}, {0, 0, -1}},
    {"FollowAddsTheOffsetInWorldAxes", true, false, false, {}, {}, {1, 3, -1}, {0, 0, -1}},
    {"FollowInTargetSpaceTurnsTheOffset", true, true, false, {}, {}, {-3, 3, 3}, {0, 0, -1}},
    {"LookAtFacesTheTarget", false, false, true, {}, {0, 5, 20}, {0, 5, 0}, {0, 0, 1}},
    {"AimOffsetMovesThePointLookedAt", false, false, true, {10, 0, -20}, {0, 5, 20}, {0, 5, 0}, {1, 0, 0}},
    {"LookAtWhereItStandsKeepsItsRotation", false, false, true, {}, {0, 5, 0}, {0, 5, 0}, {0, 0, -1}},
    {"FollowAndLookAtTogether", true, false, true, {}, {1, 3, 9}, {1, 3, -1}, {0, 0, 1}},
};

class VirtualCameraPoseTest : public TestSupport::AppFixture, public ::testing::WithParamInterface<PoseCase> {};

}  // namespace

TEST_P(VirtualCameraPoseTest, TheMainCameraTakesThePoseAfterTheFrame) {
    const PoseCase& c = GetParam();
    Camera* main = App().CreateObject("main")->AddComponent<Camera>();
    main->TaggedMain = true;
    SceneObject* follow = App().CreateObject("follow");
    follow->GetTransform().SetPosition({1, 2, 3});
    follow->GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject* aim = App().CreateObject("aim");
    aim->GetTransform().SetPosition(c.LookAtPosition);

    SceneObject* rig = App().CreateObject("rig");
    rig->GetTransform().SetPosition({0, 5, 0});
    // Half a turn about y makes the camera's own forward (0, 0, -1), the value expected wherever
    // no look-at target changes the rotation.
    rig->GetTransform().SetEulerAngles({0, 180, 0});
    auto* cam = rig->AddComponent<VirtualCamera>();
    // Set in all cases, also those without a follow target, where it must have no effect: the
    // camera then stays at (0, 5, 0).
    cam->FollowOffset = {0, 1, -4};
    cam->FollowOffsetInTargetSpace = c.TargetSpace;
    // Added to the target's position before aiming. With (10, 0, -20) on a target at (0, 5, 20)
    // the point is (10, 5, 0), straight along +x from the camera at (0, 5, 0).
    cam->AimOffset = c.AimOffset;
    cam->FieldOfView = 40;
    if (c.Follow) cam->SetFollow(&follow->GetTransform());
    // When the target stands exactly at the camera there is no direction to face, so the rotation
    // set above is expected to remain.
    if (c.LookAt) cam->SetLookAt(&aim->GetTransform());

    RunFrames(1);

    // In world axes the place is (1, 2, 3) + (0, 1, -4) = (1, 3, -1). In target space the quarter
    // turn about y first makes the offset (-4, 1, 0), which gives (-3, 3, 3).
    ExpectNear(main->GetTransform().Position(), c.ExpectedPosition);
    ExpectNear(main->GetTransform().Forward(), c.ExpectedForward);
    // The lens setting travels with the pose from the virtual camera to the main one.
    EXPECT_FLOAT_EQ(main->FieldOfView, 40);
    // The virtual camera's own transform carries the unshaken pose too.
    ExpectNear(rig->GetTransform().Position(), c.ExpectedPosition);
}

INSTANTIATE_TEST_SUITE_P(Poses, VirtualCameraPoseTest, ::testing::ValuesIn(POSE_CASES),
                         [](const auto& info) { return info.param.Name; });

class VirtualCameraTest : public TestSupport::AppFixture {};

TEST_F(VirtualCameraTest, FollowsAMovingTargetEveryFrame) {
    Camera* main = App().CreateObject("main")->AddComponent<Camera>();
    main->TaggedMain = true;
    SceneObject* car = App().CreateObject("car");
    auto* cam = App().CreateObject("rig")->AddComponent<VirtualCamera>();
    cam->FollowOffset = {0, 3, -6};
    cam->SetFollow(&car->GetTransform());
    cam->SetLookAt(&car->GetTransform());
    for (int frame = 1; frame <= 3; ++frame) {
        // The target moves before the frame runs, and the camera must have caught up by the end of
        // that same frame, without lag. In frame 2 the car is at z = 20 and the camera at z = 14.
        car->GetTransform().SetPosition({0, 0, 10.0f * static_cast<float>(frame)});
        RunFrames(1);
        ExpectNear(main->GetTransform().Position(), {0, 3, 10.0f * static_cast<float>(frame) - 6});
        // The forward vector is the same in each frame, since the offset between camera and car
        // never changes; it is the negated offset, normalized.
        ExpectNear(main->GetTransform().Forward(), Vector3{0, -3, 6}.Normalized());
    }
}

TEST_F(VirtualCameraTest, ADestroyedTargetCountsAsNone) {
    Camera* main = App().CreateObject("main")->AddComponent<Camera>();
    main->TaggedMain = true;
    SceneObject* car = App().CreateObject("car");
    car->GetTransform().SetPosition({0, 0, 50});
    auto* cam = App().CreateObject("rig")->AddComponent<VirtualCamera>();
    cam->FollowOffset = {0, 0, -5};
    cam->SetFollow(&car->GetTransform());
    cam->SetLookAt(&car->GetTransform());
    // Puts the camera at z = 50 - 5 = 45 while the target still exists; this is the pose it has to
    // keep.
    RunFrames(1);
    App().Destroy(car);
    // The car is removed at the end of the first of these frames, so the second one runs with the
    // target really gone.
    RunFrames(2);
    // The getters must report null for a destroyed target rather than return a pointer to freed
    // memory.
    EXPECT_EQ(cam->Follow(), nullptr);
    EXPECT_EQ(cam->LookAt(), nullptr);
    // It stays where the target last put it.
    ExpectNear(main->GetTransform().Position(), {0, 0, 45});
    ExpectNear(main->GetTransform().Forward(), {0, 0, 1});
}

TEST_F(VirtualCameraTest, WithoutAMainCameraOnlyItsOwnTransformMoves) {
    SceneObject* car = App().CreateObject("car");
    car->GetTransform().SetPosition({4, 0, 0});
    auto* cam = App().CreateObject("rig")->AddComponent<VirtualCamera>();
    cam->FollowOffset = {0, 1, 0};
    cam->SetFollow(&car->GetTransform());
    RunFrames(1);
    // The pose is still worked out and written to the rig itself: (4, 0, 0) + (0, 1, 0).
    ExpectNear(cam->GetTransform().Position(), {4, 1, 0});
    // No object here has a Camera, which confirms that the frame above ran without one to drive.
    EXPECT_EQ(Camera::Main(), nullptr);
}
