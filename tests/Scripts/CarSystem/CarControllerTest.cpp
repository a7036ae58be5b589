/*
 * Checks how the car picks its target speed, closes in on it, and reacts to nitro, crashes,
 * obstacle hits and stopping. The car's stats give a top speed, a fraction of it becomes the
 * target, and each physics step moves the body's forward speed part of the way there and publishes
 * the result in shared speed assets. Nitro raises the target and speeds up the approach for a
 * while; a crash takes speed from the body but leaves the target. Tests load a race first and call
 * Go where the car has to drive.
 */
#include "Scripts/CarSystem/CarController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/CarSystem/CarModelRotateController.h"
#include "Support/RaceFixture.h"
#include "Support/ThrowingSubscriber.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

using CarSystem::CarController;
using Engine::LogLevel;
using Engine::Vector3;
using TestSupport::RaceOptions;
using Vostrel::Scripts::TimeSystem::TimescaleManager;

namespace {

// The helpers read the shared assets rather than the car, so the tests see the values that other
// listeners get. They need a loaded race, as Assets and R are filled by then.
class CarControllerTest : public TestSupport::RaceFixture {
protected:
    float Published() const { return Assets.CurrentCarSpeed->Value(); }
    float Ratio() const { return Assets.CurrentCarSpeedRatio->Value(); }
    float Top() const { return R.Car->GetTopSpeed(); }
};

// ---- Driving to the target speed set by the stats ----

struct StatsCase {
    std::string Name;
    // Part levels for the three slots; -1 leaves a slot empty, so it adds neither speed nor
    // weight.
    int Body, Wheel, Engine;
    // For three parts of level 1 the top speed is 20 + 3 * 10 = 50, less 0.1 * 3 for the weight,
    // so 49.7; the acceleration is 1 + 3 * 0.5 = 2.5. Levels 3, 2 and 5 add up to 10: 120 - 1 =
    // 119 and 1 + 5 = 6.
    float TopSpeed, Acceleration;
};
void PrintTo(const StatsCase& c, std::ostream* os) { *os << c.Name; }

class CarDrivesToStatsTarget : public CarControllerTest, public ::testing::WithParamInterface<StatsCase> {};

// Base (20, 0, 1); a part of level L adds (10 L, L, 0.5 L); top speed loses 0.1 per unit of weight.
INSTANTIATE_TEST_SUITE_P(SlotLevels, CarDrivesToStatsTarget,
                         ::testing::Values(StatsCase{"AllLevel1", 1, 1, 1, 49.7f, 2.5f},
                                           StatsCase{"Body3Wheel2Engine5", 3, 2, 5, 119.0f, 6.0f},
                                           StatsCase{"EngineOnly", -1, -1, 2, 39.8f, 2.0f}),
                         [](const auto& info) { return info.param.Name; });

TEST_P(CarDrivesToStatsTarget, SettlesAtAFifthOfTheTopSpeed) {
    const StatsCase& c = GetParam();
    LoadRace({}, c.Body, c.Wheel, c.Engine);
    EXPECT_FLOAT_EQ(Top(), c.TopSpeed);
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), c.TopSpeed * 0.2f);

    RunSeconds(1.0f);
    EXPECT_EQ(R.CarBody->Velocity().z, 0.0f) << "the car waits for the start";
    EXPECT_EQ(Published(), 0.0f);

    Go();
    RunSeconds(0.5f);
    const float early = Published();
    EXPECT_GT(early, 0.0f);
    // Half a second is 25 steps. Even the quickest case, with acceleration 6, closes 0.12 of the
    // gap per step and has covered about 96 % by now, so the speed must still be below 99 % of the
    // target.
    EXPECT_LT(early, c.TopSpeed * 0.2f * 0.99f);
    RunSeconds(10.0f);
    EXPECT_NEAR(Published(), c.TopSpeed * 0.2f, 1e-3f);
    EXPECT_NEAR(Ratio(), 1.0f, 1e-4f);
    EXPECT_NEAR(R.CarBody->Velocity().z, c.TopSpeed * 0.2f, 1e-3f);
    // The approach costs about 1 / acceleration seconds of full-speed driving, at most 0.5 s here,
    // so 9 of the 10.5 s leave a clear margin.
    EXPECT_GT(R.CarBody->Position().z, c.TopSpeed * 0.2f * 9.0f);
}

TEST_F(CarControllerTest, ApproachIsTheStepTimesTheAcceleration) {
    LoadRace();
    Go();
    // Frames of one physics step each: the first step moves 0.02 x 2.5 of the way from 0.
    RunFrames(1, Engine::Time::DEFAULT_PHYSICS_STEP);
    const float target = Top() * 0.2f;
    EXPECT_FLOAT_EQ(Published(), target * 0.05f);
    RunFrames(1, Engine::Time::DEFAULT_PHYSICS_STEP);
    // Each step takes 5 % of the gap that is left, not of the whole target: with a target of 9.94
    // the speed goes from 0 to 0.497 and then to about 0.969.
    EXPECT_FLOAT_EQ(Published(), target * 0.05f + (target - target * 0.05f) * 0.05f);
    EXPECT_FLOAT_EQ(Ratio(), Published() / target);
}

// ---- Creation ----

TEST_F(CarControllerTest, CreationClearsTheSpeedOfTheLastRace) {
    // The assets outlive scenes: the last race left its speed in them.
    Assets = TestSupport::MakeRaceAssets(App());
    // Leftovers from an earlier race, written before the scene is loaded, so the car's creation
    // has to clear them.
    Assets.CurrentCarSpeed->SetValue(37.0f);
    Assets.CurrentCarSpeedRatio->SetValue(0.8f);
    Assets.IsNosActive->SetValue(true);
    TestSupport::SaveRaceCar(1, 1, 1);
    LoadScene(RaceSceneBuilder(Assets));
    R = TestSupport::FindRace(App());
    EXPECT_EQ(Published(), 0.0f);
    EXPECT_EQ(Ratio(), 0.0f);
    EXPECT_FALSE(Assets.IsNosActive->Value());

    // Counting starts after the load and before the first frame, so an end of the run raised by
    // the first steps is caught.
    auto stopped = CountRaises(Assets.CarStopped);
    auto completed = CountRaises(Assets.LevelCompleted);
    RunFrames(2);
    Go();
    RunSeconds(3.0f);
    EXPECT_EQ(*stopped, 0) << "a stale speed must not end the new run at its first step";
    EXPECT_EQ(*completed, 0);
    EXPECT_GT(Published(), 4.0f);
}

struct StartCase {
    std::string Name;
    // The start target is StartPercentage of the top speed, kept between 0 and the smaller of the
    // top speed and MaxCarSpeed.
    float StartPercentage, MaxCarSpeed;
    // Expected start target as a fraction of the top speed (49.7), or an absolute value when Absolute.
    float Expected;
    bool Absolute;
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.Name; }

class CarStartTarget : public CarControllerTest, public ::testing::WithParamInterface<StartCase> {};

// With a top speed of 49.7 the default gives 9.94. A MaxCarSpeed of 5 cuts that to 5, a percentage
// of 1.5 would give 74.55 and is cut to 49.7, and a negative one ends at 0.
INSTANTIATE_TEST_SUITE_P(Cases, CarStartTarget,
                         ::testing::Values(StartCase{"Default", 0.2f, 120.0f, 0.2f, false},
                                           StartCase{"CutToMaxCarSpeed", 0.2f, 5.0f, 5.0f, true},
                                           StartCase{"CutToTopSpeed", 1.5f, 120.0f, 1.0f, false},
                                           StartCase{"NegativeGivesZero", -0.5f, 120.0f, 0.0f, true}),
                         [](const auto& info) { return info.param.Name; });

TEST_P(CarStartTarget, IsClampedAndNeverLoweredByNitro) {
    const StartCase& c = GetParam();
    RaceOptions o;
    o.StartVelocityPercentage = c.StartPercentage;
    o.MaxCarSpeed = c.MaxCarSpeed;
    LoadRace(o);
    const float expected = c.Absolute ? c.Expected : c.Expected * Top();
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), expected);
    // With MaxCarSpeed 5 the target already sits at its cap, so nitro has nothing to add; it must
    // then hold the target and not pull it down.
    R.Car->OnNosCollected();
    EXPECT_GE(R.Car->GetTargetSpeed(), expected);
}

TEST_F(CarControllerTest, RatioIsZeroWhileTheTargetIsZero) {
    RaceOptions o;
    o.StartVelocityPercentage = 0.0f;
    LoadRace(o);
    Go();
    RunSeconds(1.0f);
    EXPECT_EQ(Published(), 0.0f);
    // Speed over target would be 0 / 0 here, which is not a number, so the ratio has to be given
    // as 0 for its readers.
    EXPECT_EQ(Ratio(), 0.0f);
}

TEST_F(CarControllerTest, EmptySlotsDriveOnTheBaseStats) {
    LoadRace({}, -1, -1, -1);
    EXPECT_FLOAT_EQ(Top(), 20.0f) << "base top speed; nothing taken for weight 0";
    Go();
    RunSeconds(5.0f);
    EXPECT_GT(Published(), 0.0f);
    // With the base acceleration of 1 a step closes 2 % of the gap; after 250 steps the car is at
    // about 3.97 of the target 4, still just below it.
    EXPECT_LE(Published(), Top() * 0.2f);
    EXPECT_TRUE(std::isfinite(R.CarBody->Position().z));
    // Only the car's pose speaks up: the frame has no tuning of its own and no wheels.
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              (std::vector<std::string>{CarSystem::CarModelRotateController::BODY_LEVEL_OUT_OF_RANGE_ERROR,
                                        CarSystem::CarModelRotateController::NO_WHEEL_SET_ERROR}));
}

TEST_F(CarControllerTest, MissingStatsLogAndTheCarStaysPut) {
    Assets = TestSupport::MakeRaceAssets(App());
    Engine::SceneBuilder race = TestSupport::RaceSceneBuilder(Assets);
    LoadScene([race](Engine::Scene& s) {
        race(s);
        for (const auto& o : s.Objects()) {
            // The reference is cleared inside the scene builder because the car has already been
            // set up from its stats once LoadScene returns.
            if (auto* car = o->GetComponent<CarController>()) car->CarStat = nullptr;
        }
    });
    R = TestSupport::FindRace(App());
    EXPECT_TRUE(Logs().Has(LogLevel::Error, CarController::NO_STATS_ERROR));
    Go();
    RunSeconds(1.0f);
    // Without stats the top speed is 0, and the values derived from it must come out as 0 too, not
    // as a division by zero.
    EXPECT_EQ(R.Car->GetTopSpeed(), 0.0f);
    EXPECT_EQ(R.Car->GetCurrentNormalizedRpm(), 0.0f);
    EXPECT_EQ(R.Car->GetWheelRotateSpeed(), 0.0f);
    EXPECT_EQ(Published(), 0.0f);
    EXPECT_EQ(Ratio(), 0.0f);
}

TEST_F(CarControllerTest, AMissingBodyLogsAndEveryOperationIsSafe) {
    Assets = TestSupport::MakeRaceAssets(App());
    TestSupport::SaveRaceCar(1, 1, 1);
    Engine::SceneBuilder race = TestSupport::RaceSceneBuilder(Assets);
    LoadScene([race](Engine::Scene& s) {
        race(s);
        for (const auto& o : s.Objects()) {
            if (auto* car = o->GetComponent<CarController>()) car->Body = nullptr;
        }
    });
    R = TestSupport::FindRace(App());
    // Compares the full list of errors, so the missing body is reported once and nothing else goes
    // wrong while loading.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{CarController::NO_BODY_ERROR});
    Go();
    RunSeconds(1.0f);
    R.Car->OnNosCollected();
    R.Car->OnHitObstacle();
    R.Car->RemoveToTargetVelocity(5.0f);
    R.Car->SetActivate(false);
    // Longer than the brake (1 s), the pause after a hit (1.5 s) and nitro (2 s), so their delayed
    // ends also run without a body.
    RunSeconds(3.0f);
    EXPECT_EQ(R.Car->GetCarSpeed(), 0.0f);
    EXPECT_EQ(Published(), 0.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

TEST_F(CarControllerTest, RpmAndWheelSpeedFollowTheSpeed) {
    LoadRace();
    Go();
    RunSeconds(10.0f);
    EXPECT_NEAR(R.Car->GetCurrentNormalizedRpm(), 0.2f, 1e-4f);
    EXPECT_NEAR(R.Car->GetWheelRotateSpeed(), 72.0f, 1e-2f);
    // No frame runs before the check, so the value comes straight from the body's present speed;
    // twice the top speed is held at 1.
    R.CarBody->SetVelocity({0.0f, 0.0f, Top() * 2.0f});
    EXPECT_FLOAT_EQ(R.Car->GetCurrentNormalizedRpm(), 1.0f);
}

// ---- Nitro ----

TEST_F(CarControllerTest, NitroRaisesTheTargetUntilTheCapAndEndsAfterTheLastPickUp) {
    RaceOptions o;
    o.MaxCarSpeed = 30.0f;  // below the top speed of 49.7
    o.WithBarrier = false;
    LoadRace(o);
    int notes = 0;
    // Counts changes in both directions: one note when nitro starts and one when it ends.
    Assets.IsNosActive->OnValueChanged.Add([&notes] { ++notes; });
    Go();
    RunSeconds(5.0f);
    const float start = Top() * 0.2f;

    R.Car->OnNosCollected();
    EXPECT_TRUE(Assets.IsNosActive->Value());
    EXPECT_EQ(notes, 1);
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), start + Top() * 0.2f);
    RunSeconds(1.0f);
    R.Car->OnNosCollected();  // nitro goes on without a second note
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), start + Top() * 0.4f);
    EXPECT_EQ(notes, 1);
    // The targets go 9.94, 19.88, 29.82; the third pick-up would reach 39.76 and is cut to 30.
    R.Car->OnNosCollected();  // capped at MaxCarSpeed
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), 30.0f);
    R.Car->OnNosCollected();
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), 30.0f);
    EXPECT_EQ(notes, 1);

    // Nitro ends NosDuration (2) real seconds after the last pick-up, also in slow motion.
    TimescaleManager::SetTimescale(0.5f);
    RunSeconds(1.9f);
    // The first pick-up was 2.9 s ago and the last one 1.9 s ago, so nitro can only be running
    // because a later pick-up restarted its 2 s.
    EXPECT_TRUE(Assets.IsNosActive->Value());
    RunSeconds(0.2f);
    // 2.1 real seconds are just 1.05 s of game time at this scale; a timer on game time would
    // still be running.
    EXPECT_FALSE(Assets.IsNosActive->Value());
    EXPECT_EQ(notes, 2);
    TimescaleManager::SetTimescale(1.0f);

    RunSeconds(10.0f);
    EXPECT_NEAR(Published(), 30.0f, 1e-3f) << "the raised target stays after nitro";
}

TEST_F(CarControllerTest, NitroEndsEvenWhenAnObserverOfItsStartFails) {
    LoadRace();
    auto* failing = App().CreateObject("FailingObserver")->AddComponent<TestSupport::ThrowingSubscriber>();
    // The subscriber throws while the flag is being set. The failure is logged, and the end of
    // nitro must still be scheduled, or the flag would stay on.
    Assets.IsNosActive->OnValueChanged.Add(failing, &TestSupport::ThrowingSubscriber::Throw);
    R.Car->OnNosCollected();
    EXPECT_TRUE(Assets.IsNosActive->Value());
    EXPECT_TRUE(Logs().Has(LogLevel::Error, TestSupport::ThrowingSubscriber::FAILURE));
    RunSeconds(2.1f);
    EXPECT_FALSE(Assets.IsNosActive->Value());
}

struct NitroFactorCase {
    std::string Name;
    float NosSpeedFactor;
};
void PrintTo(const NitroFactorCase& c, std::ostream* os) { *os << c.Name << " (factor " << c.NosSpeedFactor << ")"; }

class CarNitroApproach : public CarControllerTest, public ::testing::WithParamInterface<NitroFactorCase> {};

// Frames of one physics step each: every step under nitro closes NosSpeedFactor
// x 0.02 x the acceleration of the gap to the target (at most all of it); the
// same steps without nitro close 0.02 x the acceleration.
TEST_P(CarNitroApproach, NitroSpeedsUpTheApproach) {
    RaceOptions o;
    o.NosSpeedFactor = GetParam().NosSpeedFactor;
    LoadRace(o);
    const float step = Engine::Time::DEFAULT_PHYSICS_STEP;
    const float acceleration = R.Car->CarStat->Value().SpeedIncreaseAcceleration;
    ASSERT_FLOAT_EQ(acceleration, 2.5f);
    Go();
    RunFrames(10, step);
    R.Car->OnNosCollected();
    ASSERT_TRUE(Assets.IsNosActive->Value());
    const float target = R.Car->GetTargetSpeed();
    // With acceleration 2.5 the share per step is factor * 0.05: factor 2 gives 0.1 and factor 1.5
    // gives 0.075. Factor 100 would give 5 and overshoot, so it is cut to 1 and the car lands on
    // the target.
    const float t = std::min(1.0f, o.NosSpeedFactor * step * acceleration);
    float expected = R.CarBody->Velocity().z;
    for (int i = 0; i < 5; ++i) {
        expected += (target - expected) * t;
        RunFrames(1, step);
        EXPECT_NEAR(Published(), expected, 1e-4f) << "step " << i;
    }
    // Once nitro has run out the approach is back to its plain rate.
    RunSeconds(o.NosDuration + 0.1f, step);
    ASSERT_FALSE(Assets.IsNosActive->Value());
    // Raises the target without starting nitro. The car has nearly reached its old target by now,
    // so a new gap is needed to measure the plain rate.
    R.Car->AddToTargetVelocity(R.Car->NosTargetSpeedIncrease);
    const float raised = R.Car->GetTargetSpeed();
    expected = R.CarBody->Velocity().z;
    // Makes sure that the gap is over 1, wide enough for the plain rate and the nitro rate to
    // differ by more than the tolerance below.
    ASSERT_LT(expected, raised - 1.0f);
    RunFrames(1, step);
    EXPECT_NEAR(Published(), expected + (raised - expected) * step * acceleration, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Factors, CarNitroApproach,
                         ::testing::Values(NitroFactorCase{"TheRaceTuning", 2.0f}, NitroFactorCase{"Triple", 3.0f},
                                           NitroFactorCase{"OneAndAHalf", 1.5f},
                                           NitroFactorCase{"SoLargeItReachesTheTargetInOneStep", 100.0f}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CarControllerTest, NegativeIncreaseRaisesLikeAPositiveOne) {
    LoadRace();
    const float start = R.Car->GetTargetSpeed();
    // The increase is in percent of the top speed and its sign is dropped: -10 adds 4.97 to a
    // target of 9.94.
    R.Car->AddToTargetVelocity(-10.0f);
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), start + Top() * 0.1f);
}

TEST_F(CarControllerTest, NonFiniteIncreaseIsIgnoredAndLogged) {
    LoadRace();
    const float start = R.Car->GetTargetSpeed();
    // A NaN compares false with any limit, so clamping cannot be relied on to keep it out of the
    // target; the value is refused before it is used.
    R.Car->AddToTargetVelocity(std::nanf(""));
    R.Car->AddToTargetVelocity(INFINITY);
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), start);
    // One error for each refused call.
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              std::vector<std::string>(2, CarController::BAD_INCREASE_ERROR));
}

// ---- Crashes and obstacle hits ----

struct CrashCase {
    std::string Name;
    float StartZ;  // forward speed before the crash (x 1, sideways speed 0)
    float Damage;
    float ExpectedZ;  // -1: the top speed
};
void PrintTo(const CrashCase& c, std::ostream* os) { *os << c.Name; }

class CarCrash : public CarControllerTest, public ::testing::WithParamInterface<CrashCase> {};

// The sign of the damage is dropped, so 4 and -4 both turn 9 into 5. 9 - 30 is held at 0, so a
// crash does not push the car backwards, and 200 - 4 = 196 is cut to the top speed of 49.7.
INSTANTIATE_TEST_SUITE_P(Cases, CarCrash,
                         ::testing::Values(CrashCase{"TakesTheDamage", 9.0f, 4.0f, 5.0f},
                                           CrashCase{"NegativeDamageTakesToo", 9.0f, -4.0f, 5.0f},
                                           CrashCase{"LargerThanTheSpeedStopsAtZero", 9.0f, 30.0f, 0.0f},
                                           CrashCase{"FasterThanTopIsCutToTop", 200.0f, 4.0f, -1.0f}),
                         [](const auto& info) { return info.param.Name; });

TEST_P(CarCrash, TakesSpeedWithinZeroAndTop) {
    const CrashCase& c = GetParam();
    LoadRace();
    R.CarBody->SetVelocity({1.0f, 0.0f, c.StartZ});
    // Acts on the body at once: no frame runs between the crash and the check.
    R.Car->RemoveToTargetVelocity(c.Damage);
    const Vector3 v = R.CarBody->Velocity();
    EXPECT_FLOAT_EQ(v.z, c.ExpectedZ < 0 ? Top() : c.ExpectedZ);
    EXPECT_FLOAT_EQ(v.x, 1.0f);
    EXPECT_FLOAT_EQ(R.Car->GetTargetSpeed(), Top() * 0.2f) << "the target stays";
}

TEST_F(CarControllerTest, NonFiniteDamageIsIgnoredAndLogged) {
    LoadRace();
    R.CarBody->SetVelocity({0.0f, 0.0f, 9.0f});
    R.Car->RemoveToTargetVelocity(std::nanf(""));
    // Dropping the sign would make this an endless damage that stops the car; it is refused like
    // the NaN, and the speed stays at 9.
    R.Car->RemoveToTargetVelocity(-INFINITY);
    EXPECT_FLOAT_EQ(R.CarBody->Velocity().z, 9.0f);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>(2, CarController::BAD_DAMAGE_ERROR));
}

TEST_F(CarControllerTest, ObstacleHitPausesTheSpeedUpForOneAndAHalfRealSeconds) {
    LoadRace();
    Go();
    RunSeconds(10.0f);
    const float target = R.Car->GetTargetSpeed();
    // The hit itself starts the pause and the next call takes the speed; without the pause the car
    // would win the 6 back right away.
    R.Car->OnHitObstacle();
    R.Car->RemoveToTargetVelocity(6.0f);
    TimescaleManager::SetTimescale(0.5f);  // the pause runs on real time
    // 1.4 s is just inside the pause of 1.5 real seconds, though only 0.7 s of game time pass; the
    // next 0.2 s lead out of it.
    RunSeconds(1.4f);
    EXPECT_NEAR(Published(), target - 6.0f, 1e-3f) << "no speed-up during the pause";
    RunSeconds(0.2f);
    TimescaleManager::SetTimescale(1.0f);
    RunSeconds(0.5f);
    // The 25 steps of the last half second alone win back about 72 % of the 6 lost, so a gain of 1
    // is a safe lower bound.
    EXPECT_GT(Published(), target - 6.0f + 1.0f);
    RunSeconds(10.0f);
    EXPECT_NEAR(Published(), target, 1e-3f);
}

TEST_F(CarControllerTest, AHitDuringThePauseRestartsIt) {
    LoadRace();
    Go();
    RunSeconds(10.0f);
    R.Car->OnHitObstacle();
    RunSeconds(1.0f);
    R.Car->OnHitObstacle();
    R.Car->RemoveToTargetVelocity(6.0f);
    const float lowered = R.CarBody->Velocity().z;
    // Now 2.4 s after the first hit, whose pause would have ended at 1.5 s, but only 1.4 s after
    // the second; the speed must still be the lowered one.
    RunSeconds(1.4f);
    EXPECT_NEAR(Published(), lowered, 1e-3f);
    RunSeconds(0.3f);
    EXPECT_GT(Published(), lowered + 0.1f);
}

TEST_F(CarControllerTest, NoSpeedUpWhileTheWholeSpeedIsAboveTop) {
    LoadRace();
    Go();
    RunFrames(1);
    // Sideways speed above the top speed: the forward speed is left alone.
    R.CarBody->SetVelocity({Top() + 1.0f, 0.0f, 3.0f});
    // The limit looks at the length of the whole velocity, here about 50.8 against a top speed of
    // 49.7, although the forward part is just 3. The forward part is still what gets published.
    RunFrames(1, Engine::Time::DEFAULT_PHYSICS_STEP);
    EXPECT_FLOAT_EQ(R.CarBody->Velocity().z, 3.0f);
    EXPECT_FLOAT_EQ(Published(), 3.0f);
}

TEST_F(CarControllerTest, TheApproachStartsFromTheWholeSpeed) {
    LoadRace();
    Go();
    RunFrames(1);
    R.CarBody->SetVelocity({3.0f, 0.0f, 4.0f});
    RunFrames(1, Engine::Time::DEFAULT_PHYSICS_STEP);
    const float target = Top() * 0.2f;
    // The velocity (3, 0, 4) has length 5, and the step starts from that: 5 + 4.94 * 0.05 = 5.247.
    // Starting from the forward part 4 would give about 4.297.
    EXPECT_FLOAT_EQ(R.CarBody->Velocity().z, 5.0f + (target - 5.0f) * 0.05f);
}

// ---- Stopping ----

TEST_F(CarControllerTest, StoppingBrakesToAHaltOverOneSecondAndFreezesTheBody) {
    LoadRace();
    std::vector<float> stops;
    // The event carries the length of the brake in seconds, so listeners can time themselves to
    // it.
    R.Car->OnCarStopped.Add([&stops](float d) { stops.push_back(d); });
    Go();
    RunSeconds(5.0f);
    const float last = Published();
    R.Car->SetActivate(false);
    EXPECT_EQ(stops, std::vector<float>{1.0f}) << "at once, not at the end of the brake";
    RunSeconds(0.5f);
    const float braking = R.CarBody->Velocity().z;
    EXPECT_GT(braking, 0.0f);
    EXPECT_LT(braking, last);
    EXPECT_EQ(Published(), last) << "nothing is published while stopped";
    // 1.1 s after the stop, so the brake of 1 s is over and the body has been frozen.
    RunSeconds(0.6f);
    EXPECT_EQ(R.CarBody->Velocity().z, 0.0f);
    EXPECT_EQ(R.CarBody->Constraints(), Engine::RigidBodyConstraints::FreezeAll);
    const float z = R.CarBody->Position().z;
    RunSeconds(1.0f);
    EXPECT_EQ(R.CarBody->Position().z, z);
    EXPECT_EQ(Published(), last);

    // Stopping a car that already stands raises the event again; listeners have to cope with a
    // repeat.
    R.Car->SetActivate(false);
    EXPECT_EQ(stops, (std::vector<float>{1.0f, 1.0f}));
}

TEST_F(CarControllerTest, BrakeAndPendingCallsDieWithTheCar) {
    LoadRace();
    Go();
    RunSeconds(3.0f);
    R.Car->OnNosCollected();
    R.Car->OnHitObstacle();
    R.Car->SetActivate(false);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 3) << "the brake, the nitro end and the end of the pause";
    App().Destroy(&R.Car->Object());
    RunFrames(2);  // destroyed at the end of the first; the tweens notice at the next update
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
    // Longer than each of the three delays, so a call that outlived the car would run here and log
    // an error or touch the destroyed car.
    RunSeconds(3.0f);
    EXPECT_FALSE(Assets.IsNosActive->Value()) << "the flag outlives the car: a car that goes ends its nitro";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

}  // namespace
