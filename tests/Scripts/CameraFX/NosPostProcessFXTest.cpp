/*
 * Drives nitro on and off through the fixture and checks the motion blur and lens distortion that
 * PostProcessVolume::Evaluate() blends into the picture. A test loads the effects, switches nitro
 * on, lets real seconds pass and then samples the picture, so the load has to come first. The
 * parameterized cases follow one pulse at normal and slowed time. The remaining tests cover a
 * restart in mid-pulse, nitro ending early, a profile lacking one of the effects, and destruction
 * of the volume while its tweens run.
 */
#include "Scripts/CameraFX/NosPostProcessFX.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Engine/Core/Time.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/CameraFX/CameraFxFixture.h"

namespace CameraFxTests {
namespace {

using Engine::PostProcessVolume;

// One sample of the pulse: the picture expected RealSeconds after nitro starts at TimeScale. Name
// becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct PulseCase {
    const char* Name;
    float TimeScale;
    float RealSeconds;
    float Blur;
    float Lens;
};
void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << c.Name << ": scale " << c.TimeScale << ", " << c.RealSeconds << " s -> " << c.Blur << ", " << c.Lens;
}

class NosPostProcessPulseTest : public CameraFxFixture, public ::testing::WithParamInterface<PulseCase> {};

// Up over 0.4 s and down over 0.6 s of game time, each out-quadratic (the default ease).
TEST_P(NosPostProcessPulseTest, BlurAndDistortionPulseOnNitro) {
    LoadEffects();
    Engine::Time::SetScale(GetParam().TimeScale);
    NitroOn();
    // Run counts real seconds while the pulse runs on game time. At scale 0.1, 0.4 s are 0.04 s of
    // game time, a tenth of the rise: 1 - 0.9 x 0.9 = 0.19 of the peak, so blur 0.095 and lens
    // -0.019.
    Run(GetParam().RealSeconds);
    const Engine::PostProcessState picture = PostProcessVolume::Evaluate();
    EXPECT_NEAR(picture.MotionBlurIntensity, GetParam().Blur, 1e-3f);
    EXPECT_NEAR(picture.LensDistortionIntensity, GetParam().Lens, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Pulse, NosPostProcessPulseTest,
    ::testing::Values(PulseCase{"Rising", 1.0f, 0.2f, 0.375f, -0.075f}, PulseCase{"Peak", 1.0f, 0.4f, 0.5f, -0.1f},
                      PulseCase{"Falling", 1.0f, 0.7f, 0.125f, -0.025f}, PulseCase{"Over", 1.0f, 1.0f, 0.0f, 0.0f},
                      PulseCase{"StaysOver", 1.0f, 3.0f, 0.0f, 0.0f},
                      PulseCase{"SlowMotionStillRising", 0.1f, 0.4f, 0.095f, -0.019f},
                      PulseCase{"SlowMotionPeak", 0.1f, 4.0f, 0.5f, -0.1f},
                      PulseCase{"SlowMotionOver", 0.1f, 10.0f, 0.0f, 0.0f}),
    [](const auto& info) { return std::string(info.param.Name); });

class NosPostProcessTest : public CameraFxFixture {};

TEST_F(NosPostProcessTest, NewStartCutsThePulseAndStartsFromZero) {
    LoadEffects();
    NitroOn();
    Run(0.4f);
    NitroOn();
    EXPECT_NEAR(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.5f, 1e-3f);  // cut where it stands
    // Half of a new rise from zero gives 0.375. A pulse that went on from the old 0.5 would be
    // higher here.
    Run(0.2f);
    EXPECT_NEAR(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.375f, 1e-3f);
    EXPECT_NEAR(PostProcessVolume::Evaluate().LensDistortionIntensity, -0.075f, 1e-3f);
    Run(0.8f);
    EXPECT_NEAR(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.0f, 1e-4f);
}

// Nitro ends halfway up, yet the peak still comes at 0.4 s: the pulse needs nitro's start but not
// its duration.
TEST_F(NosPostProcessTest, NitroRunningOutLeavesThePulse) {
    LoadEffects();
    NitroOn();
    Run(0.2f);
    NitroOff();
    Run(0.2f);
    EXPECT_NEAR(PostProcessVolume::Evaluate().MotionBlurIntensity, 0.5f, 1e-3f);
}

struct MissingCase {
    const char* Name;
    bool WithBlur;
    bool WithLens;
    const char* Error;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.Name; }

class NosPostProcessMissingTest : public CameraFxFixture, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(NosPostProcessMissingTest, MissingEffectIsReportedAndItsPulseSkipped) {
    TestSupport::RaceEffectsOptions o;
    o.WithMotionBlur = GetParam().WithBlur;
    o.WithLensDistortion = GetParam().WithLens;
    LoadEffects(o);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, GetParam().Error));
    // Counted after loading, so the check at the end shows that the pulse adds no further error
    // for the effect that is absent.
    const int errors = Logs().Count(Engine::LogLevel::Error);
    NitroOn();
    Run(0.4f);
    const Engine::PostProcessState picture = PostProcessVolume::Evaluate();
    EXPECT_NEAR(picture.MotionBlurIntensity, GetParam().WithBlur ? 0.5f : 0.0f, 1e-3f);
    EXPECT_NEAR(picture.LensDistortionIntensity, GetParam().WithLens ? -0.1f : 0.0f, 1e-3f);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), errors);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, NosPostProcessMissingTest,
    ::testing::Values(MissingCase{"NoMotionBlur", false, true, CameraFX::NosPostProcessFX::NO_MOTION_BLUR_ERROR},
                      MissingCase{"NoLensDistortion", true, false, CameraFX::NosPostProcessFX::NO_LENS_DISTORTION_ERROR}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(NosPostProcessTest, PulseDiesWithTheVolume) {
    LoadEffects();
    NitroOn();
    Run(0.2f);
    const int before = Engine::Tweens::ActiveCount();
    App().Destroy(&Fx.NosPost->Object());
    RunFrames(2);
    // Blur and distortion run as one tween each, hence two fewer. The second frame is needed
    // because the object goes at the end of the first and the tweens notice at their next update.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), before - 2);
    Run(1.0f);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

}  // namespace
}  // namespace CameraFxTests
