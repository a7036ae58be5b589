// The race screen's speedometer: speed text, needle and limiter.
#include "Scripts/CarSystem/CarGaugeUI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Quaternion.h"
#include "Support/RaceHudScene.h"

using CarSystem::CarGaugeUI;
using TestSupport::RaceHudOptions;

namespace {

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The needle's target is 98 - 196 x shown speed / 200 degrees, held between 98 and -98: a speed of
// 0 gives 98, 100 gives 0, and 250 stays at -98. BadSpeed marks a product of speed and multiplier
// that is not finite; it is shown as a speed of 0 and logged.
struct SpeedCase {
    std::string Name;
    float Speed;
    float Multiplier;
    std::string Text;
    float NeedleTarget;
    bool BadSpeed;
};
// GoogleTest finds PrintTo through the namespace of the type, so it has to stay beside the struct;
// without it a failed case is printed as raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << c.Name << ": speed " << c.Speed << " x " << c.Multiplier << " shows \"" << c.Text << "\", needle "
        << c.NeedleTarget;
}

class CarGaugeUITest : public TestSupport::RaceHudFixture {
protected:
    RaceHudOptions GaugeOnly() {
        RaceHudOptions o;
        o.WithCountDown = false;
        o.WithTutorial = false;
        return o;
    }
};

class CarGaugeSpeedTest : public CarGaugeUITest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(CarGaugeSpeedTest, ShowsTheSpeedAndTurnsTheNeedleTowardsIt) {
    const SpeedCase& c = GetParam();
    RaceHudOptions o = GaugeOnly();
    o.SpeedMultiplier = c.Multiplier;
    // One degree per frame: the angle settles within a degree of its target.
    o.LerpingSpeed = 60;
    LoadHud(o);
    Hud.SetCarSpeed(c.Speed);
    // Five seconds at one degree per frame allow 300 degrees of travel, and the needle, starting
    // at 0, needs at most 98. It moves in whole steps and does not stop on the target, hence the
    // tolerance of just over one step below.
    RunSeconds(5);

    EXPECT_EQ(Hud.SpeedText->Text(), c.Text);
    EXPECT_NEAR(Hud.Gauge->CurrentZAngle(), c.NeedleTarget, 1.001f);
    // The needle's rotation has caught up with the angle about its z axis.
    EXPECT_LT(Engine::Quaternion::Angle(Hud.Needle->LocalRotation(),
                                        Engine::Quaternion::Euler(0, 0, Hud.Gauge->CurrentZAngle())),
              1.5f);
    // The bad product comes up again on each frame, yet it is logged only once.
    EXPECT_EQ(ErrorCount(CarGaugeUI::BAD_SPEED_ERROR), c.BadSpeed ? 1 : 0);
}

// Halves round to the even number: 56.5 shows 56, 57.5 shows 58 and -2.5 shows -2. Reversing at
// 2.5 would put the needle at 100.45, so it is held at 98. A standing car with an infinite
// multiplier is bad too, because 0 x infinity is not a number.
INSTANTIATE_TEST_SUITE_P(
    Speeds, CarGaugeSpeedTest,
    ::testing::Values(SpeedCase{"Standing", 0, 1, "0 Mph", 98, false},
                      SpeedCase{"HalfTheDial", 100, 1, "100 Mph", 0, false},
                      SpeedCase{"PastTheTop", 250, 1, "250 Mph", -98, false},
                      SpeedCase{"Reversing", -2.5f, 1, "-2 Mph", 98, false},
                      SpeedCase{"HalfDownToEven", 56.5f, 1, "56 Mph", 98 - 196 * 56.5f / 200, false},
                      SpeedCase{"HalfUpToEven", 57.5f, 1, "58 Mph", 98 - 196 * 57.5f / 200, false},
                      SpeedCase{"Multiplied", 50, 2.5f, "125 Mph", 98 - 196 * 0.625f, false},
                      // The body refuses a speed that is not finite; the multiplier is scene data.
                      SpeedCase{"MultiplierNotANumber", 10, NaN, "0 Mph", 98, true},
                      SpeedCase{"InfiniteMultiplier", 10, INF, "0 Mph", 98, true},
                      SpeedCase{"InfiniteMultiplierStanding", 0, INF, "0 Mph", 98, true},
                      SpeedCase{"NegativeInfiniteMultiplier", 10, -INF, "0 Mph", 98, true}),
    [](const auto& info) { return info.param.Name; });

// The target for 200 is -98, far beyond the two degrees travelled here, so only the steady
// movement is measured.
TEST_F(CarGaugeUITest, TheNeedleMovesByLerpingSpeedPerSecondOfFrameTime) {
    LoadHud(GaugeOnly());  // LerpingSpeed 1
    Hud.SetCarSpeed(200);
    RunSeconds(2);
    EXPECT_NEAR(Hud.Gauge->CurrentZAngle(), -2.0f, 0.05f);
}

TEST_F(CarGaugeUITest, TheNeedleStepsPastItsTargetAndBack) {
    RaceHudOptions o = GaugeOnly();
    o.LerpingSpeed = 600;  // ten degrees per frame
    LoadHud(o);
    // This turns the needle formula round: 5 x 200 / 196 is about 5.1, and a speed of about 94.9
    // gives 98 - 93 = 5. From 0 the first frame steps up to 10; the second finds the target below
    // it and steps ten back to 0.
    Hud.SetCarSpeed(100 - 5 * 200.0f / 196);  // a target of +5 degrees
    RunFrames(1);
    EXPECT_NEAR(Hud.Gauge->CurrentZAngle(), 10, 1e-3f);
    RunFrames(1);
    EXPECT_NEAR(Hud.Gauge->CurrentZAngle(), 0, 1e-3f);
}

// Fill is 210 - 210 x target / 200 degrees and never below 0, so the arc shrinks as the target
// rises. A target of 25 x 2 = 50 leaves 157.5, while 150 x 2 = 300 is past the top and leaves 0.
struct LimiterCase {
    std::string Name;
    float TopSpeed;
    float Multiplier;
    float Fill;
};
void PrintTo(const LimiterCase& c, std::ostream* os) {
    *os << c.Name << ": target " << c.TopSpeed << " x " << c.Multiplier << " fills " << c.Fill;
}
class CarGaugeLimiterTest : public CarGaugeUITest, public ::testing::WithParamInterface<LimiterCase> {};

TEST_P(CarGaugeLimiterTest, FillsTheArcToTheTargetSpeed) {
    const LimiterCase& c = GetParam();
    RaceHudOptions o = GaugeOnly();
    o.TopSpeed = c.TopSpeed;
    o.SpeedMultiplier = c.Multiplier;
    LoadHud(o);
    RunFrames(2);
    EXPECT_NEAR(Hud.Limiter->FillAngle(), c.Fill, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Targets, CarGaugeLimiterTest,
                         ::testing::Values(LimiterCase{"HalfTheDial", 100, 1, 105},
                                           LimiterCase{"QuarterOfTheDial", 25, 2, 157.5f},
                                           LimiterCase{"TopOfTheDial", 200, 1, 0},
                                           LimiterCase{"PastTheTop", 150, 2, 0}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CarGaugeUITest, TheLimiterKeepsTheHighestTargetOfTheRun) {
    RaceHudOptions o = GaugeOnly();
    o.TopSpeed = 200;
    o.StartFraction = 0.5f;  // a target of 100
    LoadHud(o);
    RunFrames(1);
    ASSERT_NEAR(Hud.Limiter->FillAngle(), 105, 1e-3f);
    Assets->Multiplier->SetValue(0.5f);  // the shown target falls to 50
    RunFrames(1);
    EXPECT_NEAR(Hud.Limiter->FillAngle(), 105, 1e-3f);
    Hud.Car->AddToTargetVelocity(20);  // 140 x 0.5 = 70: still below the best
    RunFrames(1);
    EXPECT_NEAR(Hud.Limiter->FillAngle(), 105, 1e-3f);
    Assets->Multiplier->SetValue(1);  // 140
    RunFrames(1);
    EXPECT_NEAR(Hud.Limiter->FillAngle(), 210 - 210 * 140.0f / 200, 1e-3f);
    // Taken as the highest target, infinity would empty the arc for the rest of the run, as no
    // later target could beat it. The 63 degrees of target 140 have to stay.
    Assets->Multiplier->SetValue(std::numeric_limits<float>::infinity());  // not a reading: ignored
    RunFrames(1);
    EXPECT_NEAR(Hud.Limiter->FillAngle(), 210 - 210 * 140.0f / 200, 1e-3f);
}

struct MissingCase {
    std::string Name;
    bool WithCar;
    bool WithMultiplier;
    const char* Error;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name << ": " << c.Error; }
class CarGaugeMissingTest : public CarGaugeUITest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CarGaugeMissingTest, TheFrameIsSkippedAndReportedOnce) {
    const MissingCase& c = GetParam();
    RaceHudOptions o = GaugeOnly();
    o.WithCar = c.WithCar;
    o.WithMultiplier = c.WithMultiplier;
    LoadHud(o);
    // Read before the first frame, so the comparison below shows that the gauge left the limiter
    // alone.
    const float sceneFill = Hud.Limiter->FillAngle();  // as the scene set it
    if (c.WithCar) Hud.SetCarSpeed(50);
    RunFrames(30);
    EXPECT_EQ(Hud.SpeedText->Text(), "");
    EXPECT_EQ(Hud.Limiter->FillAngle(), sceneFill);
    EXPECT_EQ(Hud.Gauge->CurrentZAngle(), 0);
    EXPECT_EQ(Hud.Needle->LocalRotation(), Engine::Quaternion::Identity());
    EXPECT_EQ(ErrorCount(c.Error), 1);
    // Counting all errors as well as the named one shows that the gap sets off no second message.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 1);
}

INSTANTIATE_TEST_SUITE_P(Missing, CarGaugeMissingTest,
                         ::testing::Values(MissingCase{"NoCar", false, true, CarGaugeUI::NO_CAR_ERROR},
                                           MissingCase{"NoMultiplier", true, false, CarGaugeUI::NO_MULTIPLIER_ERROR}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CarGaugeUITest, ADestroyedCarLeavesTheLastReadingAndIsReportedOnce) {
    RaceHudOptions o = GaugeOnly();
    o.LerpingSpeed = 60;
    LoadHud(o);
    Hud.SetCarSpeed(40);
    RunFrames(10);
    App().Destroy(&Hud.Car->Object());
    RunFrames(1);  // the car goes at the end of this frame
    // Read after that frame because the car still exists during it and the needle may take one
    // more step. The needle is then near 11 degrees, far from its target of 98 - 39.2 = 58.8, so
    // the next 30 frames would reveal any further movement.
    const float angle = Hud.Gauge->CurrentZAngle();
    RunFrames(30);
    EXPECT_EQ(Hud.SpeedText->Text(), "40 Mph");
    EXPECT_EQ(Hud.Gauge->CurrentZAngle(), angle);
    EXPECT_EQ(Assets->Car->Value(), nullptr);
    EXPECT_EQ(ErrorCount(CarGaugeUI::NO_CAR_ERROR), 1);
}

}  // namespace
