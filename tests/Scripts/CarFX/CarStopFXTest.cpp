/*
 * Stops the car and follows the pitch of its body through the nose-up, nose-down and level phases.
 * The effect starts from the car's stop, so the tests call SetActivate(false) and then let time
 * pass. Two more tests show that a disabled effect stays level and that one without a car logs an
 * error and does nothing.
 */
#include "Scripts/CarFX/CarStopFX.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Support/RaceEffectsFixture.h"

namespace {

using TestSupport::RaceEffectsFixture;

struct PitchCase {
    const char* Name;
    float Seconds;  // after the stop
    float Pitch;    // degrees, nose up positive
};
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.Name << " at " << c.Seconds << " s: " << c.Pitch; }

class CarStopFXTest : public RaceEffectsFixture, public ::testing::WithParamInterface<PitchCase> {};

// The car's stop lasts 1 s: up to 3.5 in 0.6 s, down to -1 in 0.25 s, level in 0.15 s.
TEST_P(CarStopFXTest, PitchesAsTheCarStops) {
    LoadEffects();
    Go();
    Run(0.5f);
    R.Car->SetActivate(false);
    Run(GetParam().Seconds);
    EXPECT_NEAR(Pitch(Fx.StopPitch->GetTransform()), GetParam().Pitch, 0.02f);
}

// Rise and dip are out-quadratic, the last phase in-quadratic. Dipping is 0.1 s into 0.25 s, so
// 0.64 of the way from 3.5 to -1: 0.62. Settling is a third of its phase, so 1/9 of the way from
// -1 to 0: -8/9.
INSTANTIATE_TEST_SUITE_P(
    Stop, CarStopFXTest,
    ::testing::Values(PitchCase{"RisingHalfWay", 0.3f, 2.625f}, PitchCase{"NoseUp", 0.6f, 3.5f},
                      PitchCase{"Dipping", 0.7f, 0.62f}, PitchCase{"NoseDown", 0.85f, -1.0f},
                      PitchCase{"Settling", 0.9f, -8.0f / 9.0f}, PitchCase{"Level", 1.0f, 0.0f},
                      PitchCase{"StaysLevel", 2.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

class CarStopFXWiringTest : public RaceEffectsFixture {};

TEST_F(CarStopFXWiringTest, DisabledEffectDoesNotPitch) {
    LoadEffects();
    Fx.StopPitch->SetEnabled(false);
    R.Car->SetActivate(false);
    // At 0.6 s an enabled effect would be at its highest, 3.5 degrees, so a level body here is a
    // clear difference.
    Run(0.6f);
    EXPECT_NEAR(Pitch(Fx.StopPitch->GetTransform()), 0.0f, 1e-4f);
}

TEST_F(CarStopFXWiringTest, WithoutCarLogsAndGoesOn) {
    LoadEffects();
    Engine::SceneObject* o = App().CreateObject("LoosePitch");
    o->AddComponent<CarFX::CarStopFX>();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CarFX::CarStopFX::NO_CAR_ERROR));
    R.Car->SetActivate(false);
    Run(0.6f);
    EXPECT_NEAR(Pitch(o->GetTransform()), 0.0f, 1e-4f);
}

}  // namespace
