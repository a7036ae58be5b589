/*
 * Checks how the exhaust's particle lifetime is set from the published car speed. Each test writes
 * a speed into the shared speed asset, runs frames and reads the emitter's start lifetime back.
 * The setter works only while it is active, so tests of the speed rule switch it on first.
 */
#include "Scripts/CarFX/ExhaustParticleSetter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Support/RaceEffectsFixture.h"

namespace {

using TestSupport::RaceEffectsFixture;

// Lifetime is the expected start lifetime in seconds at that speed.
struct ExhaustCase {
    const char* Name;
    float Speed;
    float Lifetime;
};
void PrintTo(const ExhaustCase& c, std::ostream* os) { *os << c.Name << ": speed " << c.Speed << " -> " << c.Lifetime; }

class ExhaustParticleSetterTest : public RaceEffectsFixture, public ::testing::WithParamInterface<ExhaustCase> {};

TEST_P(ExhaustParticleSetterTest, LifetimeFollowsSpeed) {
    LoadEffects();
    Fx.Exhaust->SetActivity(true);
    Assets.CurrentCarSpeed->SetValue(GetParam().Speed);
    RunFrames(1);
    const Engine::ParticleRange life = Fx.ExhaustParticles->StartLifetime;
    EXPECT_NEAR(life.Min, GetParam().Lifetime, 1e-5f);
    // Both ends of the range are set to the same value, so the particles get no random spread.
    EXPECT_EQ(life.Min, life.Max);
}

// The lifetime falls in a straight line from 0.1 at speed 1 to 0.02 at speed 200 and is held at
// those ends. Speed 100.5 is halfway, (100.5 - 1) / 199 = 0.5, which gives 0.1 - 0.5 * 0.08 =
// 0.06.
INSTANTIATE_TEST_SUITE_P(Speeds, ExhaustParticleSetterTest,
                         ::testing::Values(ExhaustCase{"Standstill", 0.0f, 0.1f}, ExhaustCase{"Crawl", 1.0f, 0.1f},
                                           ExhaustCase{"Middle", 100.5f, 0.06f}, ExhaustCase{"Top", 200.0f, 0.02f},
                                           ExhaustCase{"BeyondTop", 250.0f, 0.02f}),
                         [](const auto& info) { return std::string(info.param.Name); });

class ExhaustActivityTest : public RaceEffectsFixture {};

TEST_F(ExhaustActivityTest, InactiveNeverTouchesTheLifetime) {
    LoadEffects();
    Assets.CurrentCarSpeed->SetValue(100.5f);
    RunFrames(3);
    // 0.5 is the lifetime the emitter starts with; an active setter would have made it 0.06 at
    // this speed.
    EXPECT_FLOAT_EQ(Fx.ExhaustParticles->StartLifetime.Min, 0.5f);
}

TEST_F(ExhaustActivityTest, DeactivatingFreezesTheLastLifetime) {
    LoadEffects();
    Fx.Exhaust->SetActivity(true);
    Assets.CurrentCarSpeed->SetValue(200.0f);
    RunFrames(1);
    Fx.Exhaust->SetActivity(false);
    // Speed 1 would give 0.1 if the setter were still following, so a lifetime that stays at 0.02
    // proves the freeze.
    Assets.CurrentCarSpeed->SetValue(1.0f);
    RunFrames(3);
    EXPECT_NEAR(Fx.ExhaustParticles->StartLifetime.Min, 0.02f, 1e-6f);
}

TEST_F(ExhaustActivityTest, RateOverTimeIsTheExhaustsEmission) {
    LoadEffects();
    Fx.Exhaust->SetRateOverTime(35);
    EXPECT_FLOAT_EQ(Fx.ExhaustParticles->RateOverTime, 35.0f);
}

TEST_F(ExhaustActivityTest, WithoutParticleSystemLogsAndGoesOn) {
    LoadEffects();
    Engine::SceneObject* o = App().CreateObject("BareExhaust");
    // The setter starts up on activation, so the speed has to be in place before that; then the
    // particle system is all it lacks.
    o->SetActive(false);
    auto* setter = o->AddComponent<CarFX::ExhaustParticleSetter>();
    setter->CarSpeed = Assets.CurrentCarSpeed;
    o->SetActive(true);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, CarFX::ExhaustParticleSetter::NO_PARTICLES_ERROR));
    setter->SetActivity(true);
    setter->SetRateOverTime(10);
    RunFrames(2);
    // Still the one error from the start: switching on, setting a rate and updating without
    // particles add none.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 1);
}

TEST_F(ExhaustActivityTest, ASpeedThatIsNotANumberKeepsTheLastLifetimeAndIsLoggedOnce) {
    LoadEffects();
    Fx.Exhaust->SetActivity(true);
    Assets.CurrentCarSpeed->SetValue(100.5f);
    RunFrames(1);
    // Infinity is refused like a NaN and not held at the top end as 250 is. No good speed comes
    // between the two values, so their ten frames count as one bad run with one error.
    for (const float bad : {std::nanf(""), INFINITY}) {
        Assets.CurrentCarSpeed->SetValue(bad);
        RunFrames(5);
        EXPECT_NEAR(Fx.ExhaustParticles->StartLifetime.Min, 0.06f, 1e-5f);
        EXPECT_NEAR(Fx.ExhaustParticles->StartLifetime.Max, 0.06f, 1e-5f);
    }
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              std::vector<std::string>{CarFX::ExhaustParticleSetter::BAD_SPEED_ERROR});
    // A usable speed sets the lifetime again and ends the bad run, so the next NaN is logged anew,
    // once for its two frames.
    Assets.CurrentCarSpeed->SetValue(200.0f);
    RunFrames(1);
    EXPECT_NEAR(Fx.ExhaustParticles->StartLifetime.Min, 0.02f, 1e-6f);
    Assets.CurrentCarSpeed->SetValue(std::nanf(""));
    RunFrames(2);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2) << "a new bad run is told again";
}

}  // namespace
