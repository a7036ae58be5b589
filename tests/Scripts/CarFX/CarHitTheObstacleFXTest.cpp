#include "Scripts/CarFX/CarHitTheObstacleFX.h"

#include <gtest/gtest.h>

#include <string>

#include "Support/RaceEffectsFixture.h"

namespace {

using TestSupport::RaceEffectsFixture;

class CarHitTheObstacleFXTest : public RaceEffectsFixture, public ::testing::WithParamInterface<std::uint32_t> {};

// Whatever the random angle, the nose dips to it within 0.05 s and is level again at 0.2 s.
TEST_P(CarHitTheObstacleFXTest, TiltsNoseDownAndBack) {
    Seed = GetParam();
    RestartApp();
    LoadEffects();
    const Engine::Transform& tilt = Fx.Tilt->GetTransform();

    Fx.Tilt->OnHit();
    Run(0.05f);
    const float peak = Pitch(tilt);
    EXPECT_GE(peak, -3.0f - 1e-3f);
    EXPECT_LE(peak, -1.0f + 1e-3f);
    Run(0.09f);
    // 60 % of the way back, in-quadratic: 64 % of the dip remain.
    EXPECT_NEAR(Pitch(tilt), peak * 0.64f, 0.02f);
    Run(0.06f);
    EXPECT_NEAR(Pitch(tilt), 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Seeds, CarHitTheObstacleFXTest, ::testing::Values(1u, 7u, 12345u, 99u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

class CarHitTwiceTest : public RaceEffectsFixture {};

TEST_F(CarHitTwiceTest, SecondHitEndsTheFirstTiltAtZeroAndStartsANewOne) {
    LoadEffects();
    const Engine::Transform& tilt = Fx.Tilt->GetTransform();
    Fx.Tilt->OnHit();
    Run(0.05f);
    const float firstPeak = Pitch(tilt);
    Run(0.05f);
    ASSERT_LT(Pitch(tilt), -0.1f);  // still on its way back

    Fx.Tilt->OnHit();
    EXPECT_NEAR(Pitch(tilt), 0.0f, 1e-4f);
    Run(0.05f);
    const float secondPeak = Pitch(tilt);
    EXPECT_GE(secondPeak, -3.0f - 1e-3f);
    EXPECT_LE(secondPeak, -1.0f + 1e-3f);
    EXPECT_NE(secondPeak, firstPeak);
    Run(0.15f);
    EXPECT_NEAR(Pitch(tilt), 0.0f, 1e-3f);
}

}  // namespace
