/*
 * Checks when a run counts as ended and which event reports it. A published speed above 4 arms the
 * controller, and a later speed below 2 ends the run: LevelCompleted is raised for a won or bonus
 * level, CarStopped otherwise. The first tests drive the car through the scene; the later ones
 * write the speed themselves, one frame for each value. The win and bonus flags must be set before
 * the car stops.
 */
#include "Scripts/CarSystem/CarStopController.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Support/RaceFixture.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

using TestSupport::RaceOptions;
using Vostrel::Scripts::TimeSystem::TimescaleManager;

namespace {

class CarStopControllerTest : public TestSupport::RaceFixture {
protected:
    // The counters are attached after loading, since the event assets come with the race, and
    // before any speed is published, so no raise is missed.
    void LoadAndCount(const RaceOptions& options = {}) {
        LoadRace(options);
        Completed = CountRaises(Assets.LevelCompleted);
        Stopped = CountRaises(Assets.CarStopped);
    }
    // Publishes a speed as the driving car does and runs a frame.
    void Speed(float speed) {
        // The frame gives the controller its chance to see the value. Tests that use this do not
        // call Go, as a driving car would publish speeds of its own.
        Assets.CurrentCarSpeed->SetValue(speed);
        RunFrames(1);
    }
    int Ends() const { return *Completed + *Stopped; }

    std::shared_ptr<int> Completed, Stopped;
};

// ---- The run ends where the car is stopped ----

struct EndCase {
    // Used directly as the test name, so it must consist of letters and digits.
    std::string Name;
    bool Win, Bonus;
    bool ExpectCompleted;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.Name; }

class RunEndsAtTheBarrier : public CarStopControllerTest, public ::testing::WithParamInterface<EndCase> {};

// Either flag is enough for a completed level; with neither, the car merely stopped.
INSTANTIATE_TEST_SUITE_P(Cases, RunEndsAtTheBarrier,
                         ::testing::Values(EndCase{"WonCompletes", true, false, true},
                                           EndCase{"BonusCompletes", false, true, true},
                                           EndCase{"WonBonusCompletes", true, true, true},
                                           EndCase{"OtherwiseTheCarStopped", false, false, false}),
                         [](const auto& info) { return info.param.Name; });

TEST_P(RunEndsAtTheBarrier, RaisesOneEventOnce) {
    const EndCase& c = GetParam();
    RaceOptions o;
    o.BarrierZ = 40.0f;
    LoadAndCount(o);
    Assets.IsBonusLevelActive->SetValue(c.Bonus);
    Go();
    RunSeconds(2.0f);
    // Confirms that the controller could be armed; a slower car would raise no event at all.
    EXPECT_GT(Assets.CurrentCarSpeed->Value(), 4.0f);
    if (c.Win) Assets.IsLevelWin->SetValue(true);  // a finish trigger's response list would
    RunSeconds(8.0f);
    EXPECT_EQ(*Completed, c.ExpectCompleted ? 1 : 0);
    EXPECT_EQ(*Stopped, c.ExpectCompleted ? 0 : 1);
    // The car stood at the barrier; the scene's listener stopped it.
    EXPECT_LT(R.CarBody->Position().z, 40.0f);
    EXPECT_GT(R.CarBody->Position().z, 40.0f - 2.0f);
    EXPECT_EQ(R.CarBody->Velocity().z, 0.0f);
}

// The body comes to a complete stop here and still neither event is raised, so standing still is
// not by itself the end of a run.
TEST_F(CarStopControllerTest, BrakingIsNotSeenAsTheEndOfTheRun) {
    LoadAndCount();
    Go();
    RunSeconds(3.0f);
    R.Car->SetActivate(false);
    RunSeconds(5.0f);
    EXPECT_EQ(R.CarBody->Velocity().z, 0.0f);
    EXPECT_EQ(Ends(), 0);
}

TEST_F(CarStopControllerTest, ASlowCarNeverEndsTheRun) {
    RaceOptions o;
    o.StartVelocityPercentage = 0.07f;  // a target of 3.479: the speed never passes 4
    o.WithBarrier = false;
    LoadAndCount(o);
    Go();
    RunSeconds(20.0f);
    // Shows that the car really drove close to its target speed, so the missing end is due to the
    // limit of 4 and not to a car that never moved.
    EXPECT_GT(Assets.CurrentCarSpeed->Value(), 3.4f);
    EXPECT_EQ(Ends(), 0);
}

// ---- The rule, on published speeds ----

TEST_F(CarStopControllerTest, EndsBelowTwoOnlyAfterPassingFour) {
    LoadAndCount();
    Speed(1.0f);
    // Exactly 4 does not arm, so the drop to 0 that follows is ignored.
    Speed(4.0f);
    Speed(0.0f);
    EXPECT_EQ(Ends(), 0) << "never above 4";
    Speed(4.5f);
    Speed(2.0f);
    EXPECT_EQ(Ends(), 0) << "2 is not below 2";
    Speed(1.99f);
    EXPECT_EQ(*Stopped, 1);
    Speed(9.0f);
    Speed(0.0f);
    EXPECT_EQ(Ends(), 1) << "once for the life of the component";
}

TEST_F(CarStopControllerTest, SlowMotionHoldsTheEndTest) {
    LoadAndCount();
    Speed(6.0f);
    TimescaleManager::SetTimescale(0.5f);
    Speed(1.0f);
    Speed(1.0f);
    EXPECT_EQ(Ends(), 0);
    // Speeds below 2 during slow motion are passed over, so a car that has recovered by the time
    // normal speed returns drives on.
    Speed(6.0f);  // sped up again before the time scale returns
    TimescaleManager::SetTimescale(1.0f);
    Speed(6.0f);
    EXPECT_EQ(Ends(), 0);
    TimescaleManager::SetTimescale(0.5f);
    Speed(1.0f);
    TimescaleManager::SetTimescale(1.0f);
    // The drop happened in slow motion and the controller stayed armed, so the first frame at full
    // time scale with a speed still below 2 ends the run.
    Speed(1.0f);
    EXPECT_EQ(*Stopped, 1);
}

TEST_F(CarStopControllerTest, ArmingByHand) {
    LoadAndCount();
    R.Stop->SetActive(true);
    Speed(1.0f);
    EXPECT_EQ(*Stopped, 1) << "armed by scene data, the end test runs at once";
}

TEST_F(CarStopControllerTest, DisarmingHoldsOnlyAtFourOrLess) {
    LoadAndCount();
    Speed(6.0f);
    // The next speed is 3, which does not arm again, so the later drop to 1 goes unnoticed. In the
    // second half the speed is still 5 in the frame after disarming, which arms the controller at
    // once.
    R.Stop->SetActive(false);
    Speed(3.0f);
    Speed(1.0f);
    EXPECT_EQ(Ends(), 0);
    Speed(5.0f);
    R.Stop->SetActive(false);
    Speed(5.0f);  // armed again above 4
    Speed(1.0f);
    EXPECT_EQ(*Stopped, 1);
}

}  // namespace
