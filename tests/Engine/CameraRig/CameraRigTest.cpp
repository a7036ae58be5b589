// Which virtual camera drives the main camera.
#include "Engine/CameraRig/CameraRig.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Application.h"
#include "Engine/Render/Camera.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Three virtual cameras "A", "B", "C" standing at x = 1, 2, 3, enabled in that
// order with the given priorities; then the steps run, one frame each.
struct LiveCase {
    std::string Name;
    // The highest number wins; among equals, the camera enabled most recently does.
    int PriorityA, PriorityB, PriorityC;
    // The first character picks the action and the second the camera, so "-B" disables the camera
    // at index 'B' - 'A' = 1.
    std::vector<std::string> Steps;  // "-X": disable X, "+X": enable X, "~X": destroy X
    std::string Expected;            // "" when none is live
};

void PrintTo(const LiveCase& c, std::ostream* os) { *os << c.Name; }

// In the re-enabling case all priorities are 10 and C was enabled last, so C leads at first;
// turning A off and on makes A the latest, and A wins.
const LiveCase LIVE_CASES[] = {
    {"HighestPriorityDrives", 10, 30, 20, {}, "B"},
    {"ATieGoesToTheOneEnabledLast", 10, 10, 10, {}, "C"},
    {"ReenablingWinsTheTie", 10, 10, 10, {"-A", "+A"}, "A"},
    {"ADisabledCameraStepsAside", 10, 30, 20, {"-B"}, "C"},
    {"ADestroyedCameraStepsAside", 10, 30, 20, {"~B"}, "C"},
    {"NoActiveCameraLeavesTheMainCameraAlone", 10, 10, 10, {"-A", "-B", "-C"}, ""},
};

class CameraRigLiveTest : public TestSupport::AppFixture, public ::testing::WithParamInterface<LiveCase> {};

}  // namespace

TEST_P(CameraRigLiveTest, TheLiveCameraPlacesTheMainCamera) {
    const LiveCase& c = GetParam();
    Camera* main = App().CreateObject("main")->AddComponent<Camera>();
    main->TaggedMain = true;
    std::vector<VirtualCamera*> cams;
    const int priorities[] = {c.PriorityA, c.PriorityB, c.PriorityC};
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = App().CreateObject(std::string(1, static_cast<char>('A' + i)));
        // A different x for each camera lets the main camera's position tell which one placed it.
        o->GetTransform().SetPosition({static_cast<float>(i + 1), 0, 0});
        auto* cam = o->AddComponent<VirtualCamera>();
        cam->Priority = priorities[i];
        cams.push_back(cam);
    }
    for (const std::string& step : c.Steps) {
        VirtualCamera* cam = cams[static_cast<std::size_t>(step[1] - 'A')];
        if (step[0] == '-') cam->SetEnabled(false);
        if (step[0] == '+') cam->SetEnabled(true);
        // The pointer in cams is not cleared, so a case must not name a camera again after
        // destroying it.
        if (step[0] == '~') App().Destroy(&cam->Object());
        // One frame per step lets a destruction, which is carried out at the end of a frame,
        // finish before the next step.
        RunFrames(1);
    }
    // No virtual camera stands at y = -7. A live camera overwrites this position in the next
    // frame; if none is live, the value must still be there afterwards.
    main->GetTransform().SetPosition({0, -7, 0});
    RunFrames(1);

    VirtualCamera* live = CameraRig::Live();
    if (c.Expected.empty()) {
        EXPECT_EQ(live, nullptr);
        EXPECT_FLOAT_EQ(main->GetTransform().Position().y, -7);
    } else {
        // An assertion rather than an expectation, because the lines below dereference the
        // pointer.
        ASSERT_NE(live, nullptr);
        EXPECT_EQ(live->Object().Name(), c.Expected);
        // The letter gives back the x set above: "B" is 'B' - 'A' + 1 = 2.
        EXPECT_FLOAT_EQ(main->GetTransform().Position().x, static_cast<float>(c.Expected[0] - 'A' + 1));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraRigLiveTest, ::testing::ValuesIn(LIVE_CASES),
                         [](const auto& info) { return info.param.Name; });

class CameraRigTest : public TestSupport::AppFixture {};

TEST_F(CameraRigTest, ANewApplicationStartsWithNoCameras) {
    App().CreateObject("rig")->AddComponent<VirtualCamera>();
    // Shows that the camera was registered at all; without this the empty list after the restart
    // would prove nothing.
    EXPECT_EQ(CameraRig::Cameras().size(), 1u);
    RestartApp();
    // The list is reached through a static call, so entries left from the previous application
    // would show up here.
    EXPECT_TRUE(CameraRig::Cameras().empty());
    EXPECT_EQ(CameraRig::Live(), nullptr);
}
