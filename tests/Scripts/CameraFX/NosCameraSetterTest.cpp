#include "Scripts/CameraFX/NosCameraSetter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/CameraFX/CameraFxFixture.h"

namespace CameraFxTests {
namespace {

using Engine::Vector3;

// Where the follow offset stands on the way S (start) -> N (nitro) -> S.
enum class Phase { Start, MidPull, Pulled, Returning, Back };

struct TimelineCase {
    const char* Name;
    float TimeScale;
    float Seconds;  // real seconds after the nitro start
    Phase Expect;
};
void PrintTo(const TimelineCase& c, std::ostream* os) {
    *os << c.Name << ": scale " << c.TimeScale << ", " << c.Seconds << " s";
}

class NosCameraTimelineTest : public CameraFxFixture, public ::testing::WithParamInterface<TimelineCase> {};

// Pull 0..0.2 s (out-quadratic), hold, return 1.9..2.2 s (in-quadratic), all on real time.
TEST_P(NosCameraTimelineTest, PullsHoldsAndReturns) {
    LoadEffects();
    Engine::Time::SetScale(GetParam().TimeScale);
    const Vector3 s = O().StartFollowOffset;
    const Vector3 n = O().NosOffsetBeforeHit;
    NitroOn();
    Run(GetParam().Seconds);
    switch (GetParam().Expect) {
        case Phase::Start: ExpectNear(Follow(), s); break;
        case Phase::MidPull: ExpectNear(Follow(), Lerp(s, n, 0.75f)); break;
        case Phase::Pulled: ExpectNear(Follow(), n); break;
        case Phase::Returning: {
            // Strictly between the nitro framing and the start, on the line joining them.
            const float t = (Follow().z - n.z) / (s.z - n.z);
            EXPECT_GT(t, 0.01f);
            EXPECT_LT(t, 0.99f);
            ExpectNear(Follow(), Lerp(n, s, t));
            break;
        }
        case Phase::Back: ExpectNear(Follow(), s); break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Timeline, NosCameraTimelineTest,
    ::testing::Values(TimelineCase{"MidPull", 1.0f, 0.1f, Phase::MidPull}, TimelineCase{"Pulled", 1.0f, 0.2f, Phase::Pulled},
                      TimelineCase{"Holding", 1.0f, 1.0f, Phase::Pulled},
                      TimelineCase{"HoldEnds", 1.0f, 1.9f, Phase::Pulled},
                      TimelineCase{"Returning", 1.0f, 2.1f, Phase::Returning},
                      TimelineCase{"Back", 1.0f, 2.25f, Phase::Back}, TimelineCase{"StaysBack", 1.0f, 4.0f, Phase::Back},
                      TimelineCase{"SlowMotionMidPull", 0.1f, 0.1f, Phase::MidPull},
                      TimelineCase{"SlowMotionHolding", 0.1f, 1.0f, Phase::Pulled},
                      TimelineCase{"SlowMotionReturning", 0.1f, 2.1f, Phase::Returning},
                      TimelineCase{"SlowMotionBack", 0.1f, 2.25f, Phase::Back}),
    [](const auto& info) { return std::string(info.param.Name); });

class NosCameraTargetTest : public CameraFxFixture, public ::testing::WithParamInterface<bool> {};

TEST_P(NosCameraTargetTest, NitroFramingDependsOnAnEarlierObstacleHit) {
    LoadEffects();
    if (GetParam()) Fx.NosCamera->OnHitObstacle();
    for (int i = 0; i < 2; ++i) {  // every later nitro the same way
        NitroOn();
        Run(1.0f);
        ExpectNear(Follow(), GetParam() ? O().NosOffsetAfterHit : O().NosOffsetBeforeHit);
        NitroOff();
        Run(2.0f);
        ExpectNear(Follow(), O().StartFollowOffset);
    }
}

INSTANTIATE_TEST_SUITE_P(Obstacle, NosCameraTargetTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "AfterHit" : "BeforeHit"; });

class NosCameraTest : public CameraFxFixture {};

TEST_F(NosCameraTest, NitroRunningOutDoesNotMoveTheCameraEarly) {
    LoadEffects();
    NitroOn();
    Run(0.5f);
    NitroOff();
    Run(1.4f);  // 1.9 s after the start
    ExpectNear(Follow(), O().NosOffsetBeforeHit);
    Run(0.35f);
    ExpectNear(Follow(), O().StartFollowOffset);
}

TEST_F(NosCameraTest, WallHitDuringTheHoldReturnsToTheOldFramingThenTheNextNitroToTheNew) {
    LoadEffects();
    NitroOn();
    Run(1.0f);
    Fx.GameCamera->OnHitWall();
    Run(0.6f);
    ExpectNear(Follow(), O().WallFollowOffset);
    Run(0.65f);  // 2.25 s after the start
    ExpectNear(Follow(), O().StartFollowOffset);

    NitroOff();
    Run(0.5f);
    NitroOn();
    Run(1.0f);
    ExpectNear(Follow(), O().NosOffsetBeforeHit);
    Run(1.25f);
    ExpectNear(Follow(), O().WallFollowOffset);
}

// Each start returns to the default offset it found; an earlier start's return is not cancelled.
TEST_F(NosCameraTest, SecondNitroOneSecondLaterKeepsTheFirstReturn) {
    LoadEffects();
    const Vector3 later{2.0f, 2.0f, -6.0f};
    NitroOn();
    Run(0.5f);
    NitroOff();
    Fx.NosCamera->SetDefaultOffset(later);
    Run(0.5f);
    NitroOn();  // 1 s after the first start
    Run(0.5f);
    ExpectNear(Follow(), O().NosOffsetBeforeHit);
    Run(1.0f);  // 2.5 s: the first start's return came during the second's hold
    ExpectNear(Follow(), O().StartFollowOffset);
    Run(0.3f);  // 2.8 s: the second's hold goes on
    ExpectNear(Follow(), O().StartFollowOffset);
    Run(0.5f);  // 3.3 s: the second start's own return
    ExpectNear(Follow(), later);
}

// A start during a running pull cuts that pull, and its return never comes.
TEST_F(NosCameraTest, StartDuringThePullCutsThatPullsReturn) {
    LoadEffects();
    const Vector3 later{2.0f, 2.0f, -6.0f};
    NitroOn();
    Run(0.15f);
    Fx.NosCamera->SetDefaultOffset(later);
    NitroOn();  // the flag is written again while nitro is on
    Run(1.85f);  // 2 s after the first start: the first return would be under way
    ExpectNear(Follow(), O().NosOffsetBeforeHit);
    Run(0.4f);
    ExpectNear(Follow(), later);
}

class NosCameraShortTest : public CameraFxFixture, public ::testing::WithParamInterface<float> {};

TEST_P(NosCameraShortTest, ShortEffectReturnsRightAfterThePull) {
    TestSupport::RaceEffectsOptions o;
    o.FXDuration = GetParam();
    LoadEffects(o);
    NitroOn();
    Run(0.2f);
    ExpectNear(Follow(), O().NosOffsetBeforeHit, 0.05f);
    Run(0.1f);
    EXPECT_GT(Follow().z, O().NosOffsetBeforeHit.z + 0.05f);  // on its way back already
    Run(0.25f);
    ExpectNear(Follow(), O().StartFollowOffset);
}

INSTANTIATE_TEST_SUITE_P(Durations, NosCameraShortTest, ::testing::Values(0.3f, 0.1f, 0.0f, -1.0f),
                         [](const auto& info) {
                             return "Tenths" + std::string(info.param < 0 ? "Minus" : "") +
                                    std::to_string(static_cast<int>(std::abs(info.param) * 10.0f + 0.5f));
                         });

struct OverlapCase {
    const char* Name;
    bool WallFirst;
};
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.Name; }

class NosCameraOverlapTest : public CameraFxFixture, public ::testing::WithParamInterface<OverlapCase> {};

// Two tweens writing the follow offset at once: the one started later updates
// later, so it reads its start value from the earlier one's first write and its
// value stands.
TEST_P(NosCameraOverlapTest, LaterStartedTweenStands) {
    LoadEffects();
    const Vector3 s = O().StartFollowOffset;
    if (GetParam().WallFirst) {
        Fx.GameCamera->OnHitWall();
        NitroOn();
    } else {
        NitroOn();
        Fx.GameCamera->OnHitWall();
    }
    const Vector3 w = O().WallFollowOffset;
    const Vector3 n = O().NosOffsetBeforeHit;
    Run(0.1f);
    if (GetParam().WallFirst) {
        // Linear, one frame (0.01 s) of 0.6 s in; then out-quadratic half way.
        ExpectNear(Follow(), Lerp(Lerp(s, w, 0.01f / 0.6f), n, 0.75f));
    } else {
        // Out-quadratic one frame (0.01 s) of 0.2 s in; then linear 0.1 s of 0.6 s.
        ExpectNear(Follow(), Lerp(Lerp(s, n, 1.0f - 0.95f * 0.95f), w, 0.1f / 0.6f));
    }
    Run(0.5f);
    ExpectNear(Follow(), O().WallFollowOffset);
}

INSTANTIATE_TEST_SUITE_P(Orders, NosCameraOverlapTest,
                         ::testing::Values(OverlapCase{"WallThenNitro", true}, OverlapCase{"NitroThenWall", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NosCameraTest, PendingReturnDiesWithTheFollowCamera) {
    LoadEffects();
    NitroOn();
    Run(1.0f);
    const int before = Engine::Tweens::ActiveCount();
    App().Destroy(Fx.Camera);
    RunFrames(2);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), before - 1);  // the pending return went with it
    Run(2.0f);
    NitroOff();
    NitroOn();  // a later nitro finds no camera and does nothing
    Run(3.0f);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), before - 1);
}

TEST_F(NosCameraTest, SceneUnloadDuringTheHoldEndsTheReturn) {
    LoadEffects();
    NitroOn();
    Fx.GameCamera->OnHitWall();
    Run(1.0f);
    LoadScene([](Engine::Scene& s) { s.CreateObject("Menu"); }, 1);
    RunFrames(1);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);  // the pending return and the framing went with the camera
    Run(3.0f);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

TEST_F(NosCameraTest, WithoutCameraOrFlagLogsAtCreation) {
    LoadEffects();
    Engine::SceneObject* o = App().CreateObject("Bare");
    o->AddComponent<CameraFX::NosCameraSetter>();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CameraFX::NosCameraSetter::NO_CAMERA_ERROR));
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CameraFX::NosCameraSetter::NO_NOS_FLAG_ERROR));
}

}  // namespace
}  // namespace CameraFxTests
