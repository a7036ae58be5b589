// The race car's pose: the body yaws and the model rolls by the steering
// amount and settle back, the wheels pitch by the speed, the front pair
// keeps pointing along the road, and the back pair is announced once the
// car's models are shown.
#include "Scripts/CarSystem/CarModelRotateController.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Scripts/Utilities/AngleConverterTo180.h"
#include "Support/PointerDriver.h"
#include "Support/RaceFixture.h"

namespace {

using CarSystem::CarModelRotateController;
using Engine::LogLevel;
using Engine::Quaternion;
using Engine::Vector3;
using TestSupport::RaceOptions;

// Each wheel is listed with its parent, as in "Wheels02/WheelFL", so a test can tell which wheel
// set it belongs to. A wheel that no longer exists reads "gone" and is not dereferenced.
std::string Names(const CarModelRotateController::WheelList& wheels) {
    std::string out;
    for (const auto& w : wheels) {
        out += out.empty() ? "" : ",";
        out += w.Get() ? w->GetTransform().Parent()->Object().Name() + "/" + w->Name() : "gone";
    }
    return out;
}

// The conversion makes an angle of 340 read as -20, so tests can compare signs and limits around
// 0. Yaw is measured in the world, while Roll takes the local angle and so measures the model
// against its parent.
float Yaw(const Engine::Transform& t) { return Utilities::AngleConverterTo180::ConvertToAngle180(t.EulerAngles().y); }
float Roll(const Engine::Transform& t) {
    return Utilities::AngleConverterTo180::ConvertToAngle180(t.LocalEulerAngles().z);
}

// GoogleTest accepts only letters, digits and underscores in case names, so "small amount
// unchanged" becomes "small_amount_unchanged". Names must stay unique, so two that differ only in
// punctuation would clash. The cast is needed because isalnum is undefined for negative char
// values.
std::string Safe(std::string name) {
    for (char& ch : name) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

class CarModelRotateControllerTest : public TestSupport::RaceFixture {
protected:
    // Loads the race and runs its first frame; the back wheels announced then are kept.
    void Load(const RaceOptions& o = {}, int body = 3, int wheel = 2, int engine = 1) {
        LoadRace(o, body, wheel, engine);
        S = TestSupport::FindRaceSteering(App());
        // The listener has to be in place before the first frame, when the wheels are announced;
        // added later, it would miss them and Announced would stay empty.
        S.Pose->OnBackWheelsFound.Add([this](const CarModelRotateController::WheelList& w) {
            Announced.push_back(Names(w));
        });
        RunFrames(1);
    }
    // Steering amount `amount` held still (the steering then stops listening).
    void HoldSteering(float amount) {
        // The steering is switched on so that it takes the delta. Switching it off keeps the
        // amount, so the steps that follow all use the same value.
        S.Movement->Activity(true);
        S.Movement->OnSwerveDelta({amount, 0.0f});
        S.Movement->Activity(false);
    }
    const Engine::Transform& Body() const { return S.CarBody->GetTransform(); }
    const Engine::Transform& Model() const { return S.CarBodyModel->GetTransform(); }

    TestSupport::RaceSteering S;
    std::vector<std::string> Announced;
};

TEST_F(CarModelRotateControllerTest, TheShownCarsWheelsAreFoundAndTheBackPairAnnouncedOnce) {
    Load({}, 3, 2, 1);
    EXPECT_EQ(Names(S.Pose->FrontWheels()), "Wheels02/WheelFL,Wheels02/WheelFR");
    EXPECT_EQ(Names(S.Pose->BackWheels()), "Wheels02/WheelRL,Wheels02/WheelRR");
    // The wheel set has to hang under the shown body, since wheel and set names alone do not say
    // which body they belong to.
    EXPECT_EQ(S.Pose->FrontWheels()[0]->GetTransform().Parent()->Parent()->Object().Name(), "Body03");
    RunSeconds(1.0f);
    EXPECT_EQ(Announced, (std::vector<std::string>{"Wheels02/WheelRL,Wheels02/WheelRR"}));
    // Body levels count from 1 and tunings from 0, so level 3 uses entry 2.
    EXPECT_EQ(S.Pose->TargetData(), Assets.Steering.Tunings[2]);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(CarModelRotateControllerTest, SteeringYawsTheBodyRollsTheModelAndTheWheelsTurn) {
    Load();
    Go();
    TestSupport::PointerDriver pointer(App());
    pointer.PressScreen({600.0f, 2000.0f});
    for (int i = 1; i <= 10; ++i) pointer.MoveToScreen({600.0f + 5.0f * static_cast<float>(i), 2000.0f});
    EXPECT_GT(Yaw(Body()), 1.0f) << "turned towards +x";
    // The bound is the yaw limit of 20 plus 2.6, so 22.6 degrees; the hard swipe test below holds
    // the yaw to the limit itself.
    EXPECT_LE(Yaw(Body()), 20.0f + 10.0f * 0.02f * 13.0f);
    EXPECT_GT(Roll(Model()), 1.0f);
    EXPECT_NEAR(Yaw(Model()), Yaw(Body()), 1e-3f) << "the model rolls only about its own forward axis";
    const float pitch = R.Car->GetWheelRotateSpeed();
    EXPECT_GT(pitch, 10.0f);
    // The pitch is set as a whole rotation and not added up frame by frame, so it can be compared
    // with the car's current value.
    for (const auto& w : S.Pose->BackWheels()) {
        EXPECT_TRUE(Quaternion::ApproxEqual(w->GetTransform().LocalRotation(), Quaternion::Euler(pitch, 0, 0)));
    }
    // The body is turned by now, so the front wheels must be turned back against it to face along
    // the road.
    for (const auto& w : S.Pose->FrontWheels()) {
        EXPECT_NEAR(w->GetTransform().Forward().x, 0.0f, 1e-4f) << "front wheels point along the road";
    }
    // Released, the glide dies down and both settle back upright.
    pointer.Release();
    pointer.HoldSeconds(3.0f);
    EXPECT_NEAR(Yaw(Body()), 0.0f, 0.05f);
    EXPECT_NEAR(Roll(Model()), 0.0f, 0.05f);
    EXPECT_TRUE(std::isfinite(Yaw(Body())));
}

// Small amounts pass unchanged. From a threshold somewhere between 0.19 and 0.3 an amount is
// raised to at least 2 with its sign kept, so -0.3 becomes -2, and 7 is already large enough.
struct AmountCase {
    const char* Name;
    float Amount;
    float Used;  // the amount the pose leans by (MinSwerveSpeed 2)
};

void PrintTo(const AmountCase& c, std::ostream* os) { *os << c.Name << " (" << c.Amount << ")"; }

class CarModelRotateControllerAmount : public CarModelRotateControllerTest,
                                       public ::testing::WithParamInterface<AmountCase> {};

TEST_P(CarModelRotateControllerAmount, OneStepTurnsByTheStepTimesRateTimesTheAmountUsed) {
    const AmountCase& c = GetParam();
    RaceOptions o;
    o.Steering.RotateSpeed = 10.0f;
    Load(o, 1, 1, 1);
    RunFrames(1);
    // The car is still upright, so settling has nothing to take away and the step shows the turn
    // alone: 0.15 gives 0.02 x 10 x 0.15 = 0.03 degrees, 0.3 is used as 2 and gives 0.4, and 7
    // gives 1.4.
    HoldSteering(c.Amount);
    S.Pose->SetActivity(true);
    RunFrames(1, 0.02f);  // one physics step
    EXPECT_NEAR(Yaw(Body()), 0.02f * 10.0f * c.Used, 1e-4f);
    EXPECT_NEAR(Roll(Model()), 0.02f * 10.0f * c.Used, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CarModelRotateControllerAmount,
                         ::testing::Values(AmountCase{"small amount unchanged", 0.15f, 0.15f},
                                           AmountCase{"just below the threshold unchanged", 0.19f, 0.19f},
                                           AmountCase{"just past it pushed to the least", 0.3f, 2.0f},
                                           AmountCase{"negative pushed to the least", -0.3f, -2.0f},
                                           AmountCase{"large kept", 7.0f, 7.0f}),
                         [](const ::testing::TestParamInfo<AmountCase>& info) { return Safe(info.param.Name); });

// A hard swipe leaves a steering amount of hundreds (units per sample): one
// step of it would turn the car 80 degrees. The turn stops at the yaw limit
// (20), the model's roll likewise, however long the swipe is held.
TEST_F(CarModelRotateControllerTest, AHardSwipeTurnsTheCarNoFurtherThanTheYawLimit) {
    RaceOptions o;
    o.Steering.RotateSpeed = 10.0f;
    Load(o, 1, 1, 1);
    RunFrames(1);
    for (const float amount : {400.0f, -400.0f}) {
        SCOPED_TRACE(amount);
        // Both directions start upright; otherwise the second would begin with the turn left over
        // from the first.
        S.CarBody->GetTransform().SetLocalRotation(Quaternion::Identity());
        S.CarBodyModel->GetTransform().SetLocalRotation(Quaternion::Identity());
        HoldSteering(amount);
        S.Pose->SetActivity(true);
        const float limit = amount > 0.0f ? 20.0f : -20.0f;
        RunFrames(1, 0.02f);  // one physics step
        EXPECT_NEAR(Yaw(Body()), limit, 1e-3f);
        EXPECT_NEAR(Roll(Model()), limit, 1e-3f);
        // Each step settles the car a little and then turns it again by up to 80 degrees, so the
        // limit has to hold after every step and not just the first.
        for (int i = 0; i < 20; ++i) {
            RunFrames(1, 0.02f);
            ASSERT_LE(std::fabs(Yaw(Body())), 20.0f + 1e-3f) << "step " << i;
            ASSERT_LE(std::fabs(Roll(Model())), 20.0f + 1e-3f) << "step " << i;
        }
        S.Pose->SetActivity(false);
    }
}

TEST_F(CarModelRotateControllerTest, BeyondTheYawLimitNeitherYawNorRollIsAppliedOnlyTheSettling) {
    Load({}, 1, 1, 1);
    HoldSteering(50.0f);
    S.Pose->SetActivity(true);
    // The yaw is set by hand because steering cannot take it past 20. Settling comes before the
    // turn within a step, so the limit is tested against the settled yaw: a start below about 33
    // degrees would settle to under 20 and be turned again.
    S.CarBody->GetTransform().SetLocalRotation(Quaternion::Euler(0, 40, 0));
    ASSERT_NE(S.Pose->TargetData(), nullptr);
    const Vector3 w0 = S.Pose->TargetWheelAngle();
    // The speed changes the wheel pitch, which serves below as proof that a physics step ran.
    R.CarBody->SetVelocity({0, 0, 1});
    RunFrames(1, 0.02f);
    ASSERT_NE(S.Pose->TargetWheelAngle().x, w0.x) << "one physics step ran";
    // The slerp towards upright by 0.02 x 20 leaves 60 percent of the yaw,
    // still beyond the limit of 20: no turn.
    EXPECT_NEAR(Yaw(Body()), 24.0f, 1e-3f);
    EXPECT_NEAR(Roll(Model()), 0.0f, 1e-4f);
}

TEST_F(CarModelRotateControllerTest, AfterLevelCompletedSteeringNoLongerTurnsTheCar) {
    Load({}, 1, 1, 1);
    Go();
    HoldSteering(50.0f);
    S.Pose->SetActivity(true);
    RunSeconds(0.5f);
    ASSERT_GT(Yaw(Body()), 1.0f);
    Assets.LevelCompleted->Raise();
    // Steering is tried again after the finish and must have no effect. Settling takes 40 percent
    // off per step of 0.02 seconds, so 20 degrees drop below 0.001 in about 20 steps, well within
    // the second run here.
    HoldSteering(50.0f);
    RunSeconds(1.0f);
    EXPECT_NEAR(Yaw(Body()), 0.0f, 1e-3f);
    EXPECT_NEAR(Roll(Model()), 0.0f, 1e-3f);
}

struct WheelCase {
    const char* Name;
    float SpeedFraction;  // of the top speed
    float Pitch;
};

void PrintTo(const WheelCase& c, std::ostream* os) { *os << c.Name << " (" << c.SpeedFraction << " of top speed)"; }

class CarModelRotateControllerWheels : public CarModelRotateControllerTest,
                                       public ::testing::WithParamInterface<WheelCase> {};

// The pitch is 360 degrees x the fraction of top speed, so a quarter gives 90. A pitch of 360 is
// the same rotation as 0, so only the target angle, not the wheels' rotation, tells top speed from
// standstill.
TEST_P(CarModelRotateControllerWheels, TheWheelsPitchIsSetFromTheSpeed) {
    const WheelCase& c = GetParam();
    Load({}, 1, 1, 1);
    S.Pose->SetActivity(true);
    for (int i = 0; i < 3; ++i) {  // a steady speed holds a steady pitch
        // The velocity is written again before each step, so that all three run at the same speed
        // whatever the car's own driving does to it.
        R.CarBody->SetVelocity({0.0f, 0.0f, R.Car->GetTopSpeed() * c.SpeedFraction});
        RunFrames(1, 0.02f);
    }
    EXPECT_NEAR(S.Pose->TargetWheelAngle().x, c.Pitch, 1e-2f);
    EXPECT_EQ(S.Pose->TargetWheelAngle().y, 0.0f);
    for (const auto& w : S.Pose->BackWheels()) {
        EXPECT_TRUE(Quaternion::ApproxEqual(w->GetTransform().LocalRotation(), Quaternion::Euler(c.Pitch, 0, 0)));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CarModelRotateControllerWheels,
                         ::testing::Values(WheelCase{"standstill", 0.0f, 0.0f}, WheelCase{"quarter", 0.25f, 90.0f},
                                           WheelCase{"half", 0.5f, 180.0f}, WheelCase{"top", 1.0f, 360.0f}),
                         [](const ::testing::TestParamInfo<WheelCase>& info) { return Safe(info.param.Name); });

// Cars the scene data does not quite fit: the pose keeps going with the
// nearest tuning and announces wheels only when it has found them.
struct MendCase {
    const char* Name;
    int Body, Wheel;
    int Tunings;     // -1: one per level
    // The body level is held between 1 and the number of tunings: level 4 with two tunings uses 2,
    // and -1 uses 1, both with an error. A saved 0 logs nothing, because the level is read only
    // after the first frame has made it 1.
    int TuningUsed;  // 1-based; 0: none
    const char* Announced;
    std::vector<std::string> Errors;
};

void PrintTo(const MendCase& c, std::ostream* os) {
    *os << c.Name << " (body " << c.Body << ", wheels " << c.Wheel << ", tunings " << c.Tunings << ")";
}

class CarModelRotateControllerMend : public CarModelRotateControllerTest,
                                     public ::testing::WithParamInterface<MendCase> {};

TEST_P(CarModelRotateControllerMend, TheBodyLevelIsReadAtTheEndOfTheFirstFrameAndKeptInRange) {
    const MendCase& c = GetParam();
    RaceOptions o;
    o.Steering.TuningCount = c.Tunings;
    Load(o, c.Body, c.Wheel, 1);
    RunFrames(5);
    if (c.TuningUsed == 0) {
        EXPECT_EQ(S.Pose->TargetData(), nullptr);
    } else {
        EXPECT_EQ(S.Pose->TargetData(), Assets.Steering.Tunings[static_cast<std::size_t>(c.TuningUsed - 1)]);
    }
    EXPECT_EQ(Announced.empty() ? "" : Announced.front(), c.Announced);
    EXPECT_LE(Announced.size(), 1u);
    // The whole list is compared, so a missing, extra or reordered message fails the case.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), c.Errors);
    // Driving and steering go on with the car's pose finite.
    Go();
    // In the case without tunings this steers with TargetData null, which must neither crash nor
    // spoil the pose.
    HoldSteering(30.0f);
    RunSeconds(1.0f);
    EXPECT_TRUE(std::isfinite(Yaw(Body())));
    EXPECT_TRUE(std::isfinite(R.CarBody->Position().x));
}

const std::string OUT_OF_RANGE = CarModelRotateController::BODY_LEVEL_OUT_OF_RANGE_ERROR;
const std::string NO_WHEEL_SET = CarModelRotateController::NO_WHEEL_SET_ERROR;
const std::string NO_TUNING = CarModelRotateController::NO_TUNING_ERROR;
// Wheel names follow the saved wheel level and not the body level or the tuning, so every case
// with wheel level 1 expects this text.
const char* const BACK_OF_1 = "Wheels01/WheelRL,Wheels01/WheelRR";

INSTANTIATE_TEST_SUITE_P(
    Cases, CarModelRotateControllerMend,
    ::testing::Values(
        MendCase{"a level with its tuning", 4, 1, -1, 4, BACK_OF_1, {}},
        MendCase{"an unset body level shown as level 1 at the first frame", 0, 1, -1, 1, BACK_OF_1, {}},
        MendCase{"a body level beyond the tunings takes the last", 4, 1, 2, 2, BACK_OF_1, {OUT_OF_RANGE}},
        MendCase{"an empty body slot shows the frame and takes the first", -1, 1, -1, 1, BACK_OF_1, {OUT_OF_RANGE}},
        MendCase{"an empty wheel slot announces no wheels", 2, -1, -1, 2, "", {NO_WHEEL_SET}},
        MendCase{"no tunings at all", 2, 1, 0, 0, BACK_OF_1, {NO_TUNING}}),
    [](const ::testing::TestParamInfo<MendCase>& info) { return Safe(info.param.Name); });

TEST_F(CarModelRotateControllerTest, ABodyLevelWithoutAModelAnnouncesNoWheels) {
    RaceOptions o;
    o.MaxLevel = 5;
    // Load would run the first frame at once, but the body level has to change after loading and
    // before that frame reads it.
    LoadRace(o, 1, 1, 1);
    S = TestSupport::FindRaceSteering(App());
    S.Pose->OnBackWheelsFound.Add([this](const CarModelRotateController::WheelList& w) {
        Announced.push_back(Names(w));
    });
    Assets.BodyLevel->SetValue(9);  // no model of that level; the activator shows none
    RunFrames(3);
    EXPECT_TRUE(Announced.empty());
    EXPECT_TRUE(S.Pose->BackWheels().empty());
    EXPECT_TRUE(Logs().Has(LogLevel::Error, CarModelRotateController::NO_CAR_MODEL_ERROR));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, CarModelRotateController::BODY_LEVEL_OUT_OF_RANGE_ERROR));
    // The level is held in range even when no model is shown for it: 9 with five tunings takes the
    // fifth, entry 4.
    EXPECT_EQ(S.Pose->TargetData(), Assets.Steering.Tunings[4]);
}

}  // namespace
