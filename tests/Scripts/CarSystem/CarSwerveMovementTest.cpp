// Steering the race car by swipes: the car follows the finger, glides on
// when it rests, stays within the lane band and stops short of a road wall,
// also when a trigger stands before the wall.
#include "Scripts/CarSystem/CarSwerveMovement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BoxCollider.h"
#include "Support/PointerDriver.h"
#include "Support/RaceFixture.h"

namespace {

using CarSystem::CarSwerveMovement;
using Engine::LogLevel;
using Engine::Vector2;
using Engine::Vector3;
using TestSupport::RaceOptions;

class CarSwerveMovementTest : public TestSupport::RaceFixture {
protected:
    // The band is 4 wide each side; with `wallsInside` the lane walls (inner
    // faces at x = -/+5) lie within it, and the car is narrow enough to stop short of them.
    void Load(bool wallsInside = false) {
        RaceOptions o;
        if (wallsInside) {
            // Widens the band past the walls, so that the walls are what stops the car. With a
            // width of 1 its centre halts at 4.4: the wall face at 5, less half the width, less a
            // gap of 0.1.
            o.Steering.MaxXPosition = 10.0f;
            o.CarSize = {1.0f, 1.0f, 3.0f};
        }
        LoadRace(o);
        S = TestSupport::FindRaceSteering(App());
        RunFrames(2);
        Go();
    }
    float CarX() const { return R.Car->GetTransform().Position().x; }
    void PlaceCar(float x) {
        Vector3 p = R.Car->GetTransform().Position();
        p.x = x;
        R.Car->GetTransform().SetPosition(p);
    }
    // A trigger (a pick-up, say) standing on the road between x0 and x1.
    void TriggerAcross(float x0, float x1) {
        Engine::SceneObject* o = App().CreateObject("PickUp");
        // Placed at the car's own z with a length of 6, so that it lies beside the car, in the way
        // of a sideways step. From 4.5 to 4.9 gives a box 0.4 wide centred on 4.7.
        o->GetTransform().SetPosition({(x0 + x1) * 0.5f, 0.75f, R.Car->GetTransform().Position().z});
        o->AddComponent<Engine::BoxCollider>(Vector3(x1 - x0, 1.5f, 6.0f))->SetTrigger(true);
    }

    TestSupport::RaceSteering S;
};

// One call of OnSwerveDelta and its outcome. Amount is the distance really moved divided by 0.02,
// not the dx asked for: from 3.0 a dx of 300 would reach 9.0, the band ends the step at 4.0, and
// 1.0 / 0.02 leaves 50.
struct StepCase {
    const char* Name;
    bool WallsInside;
    float StartX;
    float Dx;
    bool Trigger;  // a trigger from x = 4.5 to 4.9, before the right wall
    float EndX;
    float Amount;  // the steering amount afterwards
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase; without it a failure would print the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* os) {
    *os << c.Name << " (from x " << c.StartX << ", dx " << c.Dx << (c.Trigger ? ", trigger before the wall" : "")
        << ")";
}

class CarSwerveMovementStep : public CarSwerveMovementTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(CarSwerveMovementStep, OneDeltaMovesTheCarWithinTheBandAndShortOfWalls) {
    const StepCase& c = GetParam();
    Load(c.WallsInside);
    if (c.Trigger) TriggerAcross(4.5f, 4.9f);
    PlaceCar(c.StartX);
    S.Movement->OnSwerveDelta({c.Dx, 0.0f});
    EXPECT_NEAR(CarX(), c.EndX, 1e-4f);
    // The amount is 50 times the distance, so a position error of 1e-4 grows to 5e-3 here and
    // needs the wider tolerance.
    EXPECT_NEAR(S.Movement->GetFixedTargetX(), c.Amount, 1e-2f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// At a physics step of 0.02 and SwerveSpeed 1 a delta of dx moves the car 0.02 x dx.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarSwerveMovementStep,
    ::testing::Values(StepCase{"free", false, 0.0f, 10.0f, false, 0.2f, 10.0f},
                      StepCase{"free to the left", false, 1.0f, -25.0f, false, 0.5f, -25.0f},
                      StepCase{"past the band ends at its edge", false, 3.0f, 300.0f, false, 4.0f, 50.0f},
                      StepCase{"past the band on the left", false, -3.0f, -300.0f, false, -4.0f, -50.0f},
                      StepCase{"at the edge a further swipe stays", false, 4.0f, 50.0f, false, 4.0f, 0.0f},
                      StepCase{"a wall 0.5 away blocks the step", true, 4.5f, 10.0f, false, 4.5f, 0.0f},
                      StepCase{"a wall 1.6 away allows 1.0", true, 3.4f, 100.0f, false, 4.4f, 50.0f},
                      StepCase{"a wall far away does not cut a short step", true, 0.0f, 100.0f, false, 2.0f, 100.0f},
                      StepCase{"a trigger before the wall does not let the car through", true, 3.4f, 100.0f, true,
                               4.4f, 50.0f},
                      StepCase{"a huge swipe stops at the wall", true, 0.0f, 1.0e6f, true, 4.4f, 220.0f},
                      StepCase{"a huge swipe to the left stops at the left wall", true, 0.0f, -1.0e6f, false, -4.4f,
                               -220.0f}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them
        // unique within the suite: "free to the left" becomes free_to_the_left.
        std::string name = info.param.Name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative char values.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// A delta of zero repeats the last amount: 10 moves the car another 0.2, and only then does the
// amount shrink by frame time x 5. A frame of 0.02 s would leave 10 x 0.9 = 9. The clamp keeps a
// long frame from turning the expected amount negative.
TEST_F(CarSwerveMovementTest, WhenTheFingerRestsTheCarGlidesOnAndTheAmountDecays) {
    Load();
    S.Movement->OnSwerveDelta({10.0f, 0.0f});
    ASSERT_NEAR(CarX(), 0.2f, 1e-5f);
    const float frame = Engine::Time::Delta();
    S.Movement->OnSwerveDelta({0.0f, 0.0f});
    EXPECT_NEAR(CarX(), 0.4f, 1e-5f) << "the glide moves by the amount before its decay";
    EXPECT_NEAR(S.Movement->GetFixedTargetX(), 10.0f * (1.0f - std::clamp(frame * 5.0f, 0.0f, 1.0f)), 1e-4f);
}

TEST_F(CarSwerveMovementTest, InactiveSteeringIgnoresSwipesAndKeepsItsAmount) {
    Load();
    S.Movement->OnSwerveDelta({10.0f, 0.0f});
    S.Movement->Activity(false);
    S.Movement->OnSwerveDelta({50.0f, 0.0f});
    EXPECT_NEAR(CarX(), 0.2f, 1e-5f);
    EXPECT_EQ(S.Movement->GetFixedTargetX(), 10.0f);
}

// A NaN in y is refused like one in x. Once taken in, NaN would stay: it survives multiplication
// and addition, so no decay could bring the amount back to zero.
TEST_F(CarSwerveMovementTest, ANonFiniteSwerveIsIgnoredWithAnError) {
    Load();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (Vector2 d : {Vector2(nan, 0.0f), Vector2(inf, 0.0f), Vector2(0.0f, nan)}) S.Movement->OnSwerveDelta(d);
    EXPECT_EQ(CarX(), 0.0f);
    EXPECT_EQ(S.Movement->GetFixedTargetX(), 0.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 3);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, CarSwerveMovement::BAD_SWERVE_ERROR));
}

// Whole swipes as a player makes them, in screen pixels (the headless screen
// is the reference width, so a pixel is one swerve unit).
struct SwipeCase {
    const char* Name;
    bool WallsInside;
    float FromX, ToX;
    int Frames;
    float MinX, MaxX;  // where the car ends, after the glide
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.Name << " (" << c.FromX << " to " << c.ToX << " px over " << c.Frames << " frames)";
}

class CarSwerveMovementSwipe : public CarSwerveMovementTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(CarSwerveMovementSwipe, TheCarFollowsTheFingerAndEndsWithinTheLane) {
    const SwipeCase& c = GetParam();
    Load(c.WallsInside);
    TestSupport::PointerDriver pointer(App());
    const float y = 2000.0f;
    pointer.PressScreen({c.FromX, y});
    float leftmost = 0.0f, rightmost = 0.0f;
    const float step = (c.ToX - c.FromX) / static_cast<float>(c.Frames);
    for (int i = 1; i <= c.Frames; ++i) {
        // Computed from the start instead of added up, so rounding does not accumulate over the
        // frames. With Frames at 1 the whole swipe arrives in one move.
        pointer.MoveToScreen({c.FromX + step * static_cast<float>(i), y});
        // Tracks the extremes after each move, since a car that overshot and came back would still
        // pass the check of its end position.
        leftmost = std::min(leftmost, CarX());
        rightmost = std::max(rightmost, CarX());
    }
    pointer.Release();
    // Gives the glide time to end. The amount decays at a rate of 5 per second, so two seconds
    // leave about e^-10 of it at most: even 220 drops to about 0.01, below the 0.05 allowed
    // further down.
    pointer.HoldSeconds(2.0f);
    EXPECT_GE(CarX(), c.MinX);
    EXPECT_LE(CarX(), c.MaxX);
    // 4.4 is the stop before a wall; in the cases without walls the band already ends at 4.0, and
    // MinX and MaxX are the tighter check there.
    EXPECT_GE(leftmost, -4.4f - 1e-4f);
    EXPECT_LE(rightmost, 4.4f + 1e-4f);
    EXPECT_TRUE(std::isfinite(R.CarBody->Position().x));
    EXPECT_NEAR(std::abs(S.Movement->GetFixedTargetX()), 0.0f, 0.05f) << "the glide has died down";
    EXPECT_GT(R.CarBody->Position().z, 1.0f) << "the car drove on meanwhile";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// 50 px over 10 frames: 1.0 while the finger moves, then a glide of about 1.2.
INSTANTIATE_TEST_SUITE_P(
    Cases, CarSwerveMovementSwipe,
    ::testing::Values(SwipeCase{"a short swipe right", false, 600.0f, 650.0f, 10, 2.1f, 2.25f},
                      SwipeCase{"a short swipe left", false, 600.0f, 550.0f, 10, -2.25f, -2.1f},
                      SwipeCase{"a long swipe ends at the band", false, 100.0f, 1200.0f, 20, 4.0f, 4.0f},
                      SwipeCase{"a swipe larger than the screen ends at the band", false, 600.0f, 6000.0f, 1, 4.0f,
                                4.0f},
                      SwipeCase{"a swipe larger than the screen stops short of the wall", true, 600.0f, -6000.0f, 1,
                                -4.4001f, -4.3999f}),
    [](const ::testing::TestParamInfo<SwipeCase>& info) {
        std::string name = info.param.Name;
        for (char& ch : name) {
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Disabling cuts the link to OnSwerve, whereas Activity(false) makes the steering ignore deltas
// handed to it directly. The 0.2 also shows that enabling again subscribes once: two handlers
// would move the car 0.4.
TEST_F(CarSwerveMovementTest, SteeringFollowsItsSwerveInputOnlyWhileEnabled) {
    Load();
    S.Movement->SetEnabled(false);
    S.Swerve->OnSwerve.Invoke({10.0f, 0.0f});
    EXPECT_EQ(CarX(), 0.0f);
    S.Movement->SetEnabled(true);
    S.Swerve->OnSwerve.Invoke({10.0f, 0.0f});
    EXPECT_NEAR(CarX(), 0.2f, 1e-5f);
}

TEST_F(CarSwerveMovementTest, AddSwerveInputTakesTheInputOnItsObjectOrAddsOne) {
    Load();
    using Vostrel::Scripts::InputHelpers::SwerveInput;
    S.Movement->AddSwerveInput();
    EXPECT_EQ(S.Movement->SwerveController.Get(), S.Swerve) << "the one already there";

    Engine::SceneObject* o = App().CreateObject("SecondSteering");
    auto* second = o->AddComponent<CarSwerveMovement>();
    second->CarTransform = &R.Car->GetTransform();
    second->Activity(true);
    second->AddSwerveInput();
    auto* added = o->GetComponent<SwerveInput>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(second->SwerveController.Get(), added);
    // The first steering still listens to S.Swerve and not to the added input, so the 0.2 comes
    // from the second one alone.
    added->OnSwerve.Invoke({10.0f, 0.0f});
    EXPECT_NEAR(CarX(), 0.2f, 1e-5f) << "it follows the input it was given";
    EXPECT_TRUE(Logs().Has(LogLevel::Error, CarSwerveMovement::NO_SWERVE_INPUT_ERROR))
        << "told at enabling, before it had one";
}

}  // namespace
