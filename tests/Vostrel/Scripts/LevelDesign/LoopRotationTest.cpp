// A level object swinging about one of its angles, there and back for good.
#include "Vostrel/Scripts/LevelDesign/LoopRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::LevelDesign::LoopRotation;

namespace {

constexpr float STEP = 0.05f;
// Rounded, since a float quotient just under a whole number would otherwise lose a frame.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / STEP)); }

// Counts the announcements of a swing.
class SwingCounter : public Component {
public:
    int Starts = 0;
    int Completes = 0;
};

// Begin and End are degrees about Axis. The other two angles of Start must be kept, while its
// angle about Axis is replaced by Begin.
struct Swing {
    std::string Name;
    LoopRotation::Axis Axis;
    float Begin, End;
    Vector3 Start;                           // the object's Euler angles before activation
    Vector3 AtBegin, HalfWay, AtEnd;        // expected world Euler angles
};
void PrintTo(const Swing& s, std::ostream* os) { *os << s.Name; }

class LoopRotationCases : public TestSupport::AppFixture, public ::testing::WithParamInterface<Swing> {
protected:
    void ExpectRotation(const char* when, Vector3 euler) {
        SCOPED_TRACE(when);
        // Compares the rotations themselves and not their Euler angles, since different angles can
        // mean the same rotation: a yaw of 270 is a yaw of -90. The tolerance is 0.1 degrees.
        EXPECT_LT(Quaternion::Angle(Gate->GetTransform().Rotation(), Quaternion::Euler(euler)), 0.1f);
    }
    SceneObject* Gate = nullptr;
    SwingCounter* Counter = nullptr;
};

TEST_P(LoopRotationCases, SwingsThereAndBackTheShortWay) {
    const Swing& c = GetParam();
    LoadScene([&](Scene& s) {
        Gate = s.CreateObject("Gate");
        // Set before activation, so the first frame has a different angle to snap away from, such
        // as 33 in the yaw rows.
        Gate->GetTransform().SetEulerAngles(c.Start);
        Counter = Gate->AddComponent<SwingCounter>();
        auto* swing = Gate->AddComponent<LoopRotation>();
        swing->RotationAxis = c.Axis;
        swing->BeginAngle = c.Begin;
        swing->EndAngle = c.End;
        swing->TravelTime = 1;
        swing->WaitAfterEnd = 0;
        swing->WaitAfterComeBack = 1;
        swing->RandomDelay = false;
        swing->TravelCurve = Ease::Linear;
        swing->ComeBackCurve = Ease::Linear;
        swing->OnStartTween.Add<SwingCounter>(Counter, [](SwingCounter& k) { ++k.Starts; });
        swing->OnCompleteTween.Add<SwingCounter>(Counter, [](SwingCounter& k) { ++k.Completes; });
    });
    // One loop lasts 3 s: 1 s of waiting at the begin angle, 1 s out and 1 s back, with no wait at
    // the far end. The snap must show in the first frame, while the wait is still running, so no
    // start is counted yet.
    RunFrames(1, STEP);
    ExpectRotation("snapped to the begin angle", c.AtBegin);
    EXPECT_EQ(Counter->Starts, 0);
    // One frame has already run, so 29 more bring the total to 30 frames or 1.5 s: the wait and
    // half of the way out.
    RunFrames(FramesFor(1.5f) - 1, STEP);
    ExpectRotation("half way out", c.HalfWay);
    EXPECT_EQ(Counter->Starts, 1);
    RunFrames(FramesFor(0.5f), STEP);
    ExpectRotation("far end", c.AtEnd);
    RunFrames(FramesFor(0.5f), STEP);
    ExpectRotation("half way back", c.HalfWay);
    // Reaching the far end is no completion; that is told once the object is back at its begin
    // angle.
    EXPECT_EQ(Counter->Completes, 0);
    RunFrames(FramesFor(0.5f), STEP);
    ExpectRotation("back at the begin angle", c.AtBegin);
    EXPECT_EQ(Counter->Completes, 1);
    // The second loop: another second of waiting, then the same swing.
    RunFrames(FramesFor(1.5f), STEP);
    ExpectRotation("second loop half way out", c.HalfWay);
    // Brings the total to 6 s, two whole loops, so each announcement must have come exactly twice.
    RunFrames(FramesFor(1.5f), STEP);
    EXPECT_EQ(Counter->Starts, 2);
    EXPECT_EQ(Counter->Completes, 2);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The expected middle shows which way the swing goes. From 0 to 270 the short way is 90 degrees
// backwards, so half way is -45 and not 135, while the far end is still given as 270. From -30 to
// 30 about Z the middle is 0, with the yaw of 90 kept.
INSTANTIATE_TEST_SUITE_P(
    Swings, LoopRotationCases,
    ::testing::Values(
        Swing{"YawKeepsTheTilt", LoopRotation::Axis::Y, 0, 90, {10, 33, 0}, {10, 0, 0}, {10, 45, 0}, {10, 90, 0}},
        Swing{"YawKeepsTheTiltAndRoll", LoopRotation::Axis::Y, 0, 90, {10, 33, 20}, {10, 0, 20}, {10, 45, 20},
              {10, 90, 20}},
        Swing{"MoreThanHalfATurnApartGoesTheShortWay", LoopRotation::Axis::Y, 0, 270, {0, 0, 0}, {0, 0, 0},
              {0, -45, 0}, {0, 270, 0}},
        Swing{"AboutZ", LoopRotation::Axis::Z, -30, 30, {0, 90, 0}, {0, 90, -30}, {0, 90, 0}, {0, 90, 30}},
        Swing{"AboutX", LoopRotation::Axis::X, 0, 60, {0, 0, 0}, {0, 0, 0}, {30, 0, 0}, {60, 0, 0}}),
    [](const auto& info) { return info.param.Name; });

class LoopRotationTest : public TestSupport::AppFixture {};

TEST_F(LoopRotationTest, TheSwingDiesWithItsObject) {
    SceneObject* gate = nullptr;
    LoadScene([&](Scene& s) {
        gate = s.CreateObject("Gate");
        auto* swing = gate->AddComponent<LoopRotation>();
        // Bound to no component, so the event has a listener that does not go away with the gate.
        swing->OnStartTween.AddStatic([] {});
    });
    RunFrames(FramesFor(1.5f), STEP);
    // The swing runs on the component's default times here; a tween must be active at this point,
    // or the 0 after the destruction would prove nothing.
    EXPECT_GE(Tweens::ActiveCount(), 1);
    App().Destroy(gate);
    RunFrames(FramesFor(3.0f), STEP);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

}  // namespace
