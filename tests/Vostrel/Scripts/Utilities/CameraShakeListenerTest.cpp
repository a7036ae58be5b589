// A shake's gains on the noise channel over game time, and the listener's set-up checks.
#include "Vostrel/Scripts/Utilities/CameraShakeListener.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/CameraRig/CameraNoise.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Utilities/CameraShakeSource.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::CameraShakeListener;
using Vostrel::Scripts::Utilities::CameraShakeSource;

namespace {

// Well below the smallest gain expected above zero, 0.015625, so a tween that had already ended
// would not pass for one still running.
constexpr float EPS = 2e-3f;

class CameraShakeListenerTest : public TestSupport::AppFixture {
protected:
    // A virtual camera with a noise channel on a profile, listening to `source`.
    CameraNoise* MakeShakeCamera(CameraShakeSource* source, const std::string& name = "cam") {
        SceneObject* o = App().CreateObject(name);
        // Kept inactive until the listener has its sources and the noise has its profile, because
        // the listener checks its camera and registers when it becomes active.
        o->SetActive(false);
        o->AddComponent<VirtualCamera>();
        auto* noise = o->AddComponent<CameraNoise>();
        auto* profile = MakeAsset<NoiseProfile>("profile");
        profile->UseSixDimensionalShake();
        noise->Profile = profile;
        // Both gains start at zero, so any value read later comes from a shake.
        noise->AmplitudeGain = 0;
        noise->FrequencyGain = 0;
        o->AddComponent<CameraShakeListener>()->Sources = {source};
        o->SetActive(true);
        return noise;
    }
};

// Gains sampled at points of real time after a shake.
struct TimelineCase {
    std::string Name;
    float TimeScale;
    float Amplitude, Frequency, Duration;
    // Counted from the shake, not from the previous point. The test runs the difference between
    // neighbours, so a smaller value after a larger one would ask for negative time.
    std::vector<float> RealSeconds;  // increasing
    std::vector<float> Amplitudes;   // expected at each point
    std::vector<float> Frequencies;
};

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.Name; }

// Out-quadratic from g to 0 over d: g (1 - t/d)^2.
const TimelineCase TIMELINE_CASES[] = {
    {"DefaultsFallToZeroOverTwoSeconds", 1, 1, 2, 2, {0, 1, 2, 3}, {1, 0.25f, 0, 0}, {2, 0.5f, 0, 0}},
    {"HalfTimeScaleTakesFourSecondsOfRealTime", 0.5f, 1, 2, 2, {0, 2, 3.5f, 4}, {1, 0.25f, 0.015625f, 0},
     {2, 0.5f, 0.03125f, 0}},
    {"AShortStrongShake", 1, 4, 10, 0.5f, {0, 0.25f, 0.5f}, {4, 1, 0}, {10, 2.5f, 0}},
    {"ZeroDurationEndsAtTheNextFrame", 1, 1, 2, 0, {0, 1.0f / 60}, {1, 0}, {2, 0}},
};

class CameraShakeTimelineTest : public CameraShakeListenerTest, public ::testing::WithParamInterface<TimelineCase> {};

}  // namespace

TEST_P(CameraShakeTimelineTest, GainsDieAwayOnGameTime) {
    const TimelineCase& c = GetParam();
    auto* source = MakeAsset<CameraShakeSource>("shake");
    source->Amplitude = c.Amplitude;
    source->Frequency = c.Frequency;
    source->Duration = c.Duration;
    CameraNoise* noise = MakeShakeCamera(source);
    // With a scale of 0.5, 3.5 real seconds are 1.75 seconds of game time. A shake of 2 seconds
    // then has (1 - 1.75/2)^2 = 0.015625 of its gain left.
    Time::SetScale(c.TimeScale);
    source->Shake();
    float elapsed = 0;
    for (std::size_t i = 0; i < c.RealSeconds.size(); ++i) {
        // Where the first point is 0 this runs no time, so the full gains must be written by Shake
        // itself and not at the next update.
        RunSeconds(c.RealSeconds[i] - elapsed);
        elapsed = c.RealSeconds[i];
        EXPECT_NEAR(noise->AmplitudeGain, c.Amplitudes[i], EPS) << "at " << elapsed << " s";
        EXPECT_NEAR(noise->FrequencyGain, c.Frequencies[i], EPS) << "at " << elapsed << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Timelines, CameraShakeTimelineTest, ::testing::ValuesIn(TIMELINE_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CameraShakeListenerTest, OverlappingShakesFollowTheLaterTweenUntilItEnds) {
    // Keeps the source's defaults: amplitude 1 over 2 seconds.
    auto* longShake = MakeAsset<CameraShakeSource>("long");
    auto* shortShake = MakeAsset<CameraShakeSource>("short");
    shortShake->Amplitude = 8;
    shortShake->Duration = 1;
    SceneObject* o = App().CreateObject("cam");
    o->SetActive(false);
    o->AddComponent<VirtualCamera>();
    auto* noise = o->AddComponent<CameraNoise>();
    noise->Profile = MakeAsset<NoiseProfile>("profile");
    // One listener hears both sources, so both tweens write to the same noise channel and the last
    // to update in a frame decides the gain.
    o->AddComponent<CameraShakeListener>()->Sources = {longShake, shortShake};
    o->SetActive(true);

    longShake->Shake();
    // Fired second so that its tween comes later. At 0.5 s the long shake alone would give (1 -
    // 0.5/2)^2 = 0.5625, which the short one overwrites.
    shortShake->Shake();
    RunSeconds(0.5f);
    EXPECT_NEAR(noise->AmplitudeGain, 2, EPS);  // 8 (1 - 0.5)^2: the short shake updates last
    RunSeconds(1.0f);
    // The short shake is over; the long one still writes 1 (1 - 1.5/2)^2.
    EXPECT_NEAR(noise->AmplitudeGain, 0.0625f, EPS);
}

TEST_F(CameraShakeListenerTest, ShakeTweensDieWithTheListener) {
    auto* source = MakeAsset<CameraShakeSource>("shake");
    CameraNoise* noise = MakeShakeCamera(source);
    source->Shake();
    RunSeconds(0.5f);
    Component* listener = noise->Object().GetComponent<CameraShakeListener>();
    // Only the listener goes; the object and its noise channel stay, so the gain can still be
    // read.
    App().Destroy(listener);
    // The destruction takes effect at the end of the frame, so the gain is sampled after it.
    RunFrames(1);
    // Roughly 0.56 at this point and still falling, so a tween that outlived its listener would
    // change it during the next second.
    float kept = noise->AmplitudeGain;
    RunSeconds(1);
    EXPECT_EQ(noise->AmplitudeGain, kept);
    // Destroying the listener also takes it off its source.
    EXPECT_EQ(source->ListenerCount(), 0u);
}

struct SetupCase {
    std::string Name;
    bool VirtualCamera, Noise, Profile;
    std::string Error;  // empty: none
    // Kept apart from Error, because a missing profile is reported and yet the gains are written.
    bool GainsWritten;
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.Name; }

// The first row has a complete noise channel, so its unwritten gain is due to the missing virtual
// camera alone. In the second there is no channel to read, so its last value is not checked.
const SetupCase SETUP_CASES[] = {
    {"NoVirtualCamera", false, true, true, CameraShakeListener::NO_VIRTUAL_CAMERA_ERROR, false},
    {"NoNoiseChannel", true, false, false, CameraShakeListener::NO_NOISE_CHANNEL_ERROR, false},
    {"NoNoiseProfile", true, true, false, CameraShakeListener::NO_NOISE_PROFILE_ERROR, true},
    {"Complete", true, true, true, "", true},
};

class CameraShakeSetupTest : public CameraShakeListenerTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(CameraShakeSetupTest, ChecksItsCameraAtCreationAndStillRegisters) {
    const SetupCase& c = GetParam();
    auto* source = MakeAsset<CameraShakeSource>("shake");
    SceneObject* o = App().CreateObject("cam");
    o->SetActive(false);
    if (c.VirtualCamera) o->AddComponent<VirtualCamera>();
    CameraNoise* noise = c.Noise ? o->AddComponent<CameraNoise>() : nullptr;
    if (noise && c.Profile) noise->Profile = MakeAsset<NoiseProfile>("profile");
    // Zeroed so that a gain above zero after the shake proves that the listener wrote it.
    if (noise) noise->AmplitudeGain = 0;
    o->AddComponent<CameraShakeListener>()->Sources = {source};
    o->SetActive(true);

    std::vector<std::string> expected;
    if (!c.Error.empty()) expected.push_back(c.Error);
    // Comparing the whole list also rules out a second error, such as a missing channel reported
    // as a missing profile too.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), expected);
    // The error carries the name of the listener's object. With no entries the left side is an
    // empty string, so front() is not called on an empty log.
    ASSERT_EQ(Logs().Entries().empty() ? "" : Logs().Entries().front().Context, c.Error.empty() ? "" : "cam");
    // The listener registers even when a check has failed.
    EXPECT_EQ(source->ListenerCount(), 1u);
    source->Shake();
    // One frame into a shake of 2 seconds the gain is still close to its full value, so testing
    // for above zero is enough.
    RunFrames(1);
    if (noise) {
        EXPECT_EQ(noise->AmplitudeGain > 0, c.GainsWritten);
    }
    // The shake adds no error of its own: the set-up is reported once, at creation.
    EXPECT_EQ(Logs().Count(LogLevel::Error), static_cast<int>(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Setups, CameraShakeSetupTest, ::testing::ValuesIn(SETUP_CASES),
                         [](const auto& info) { return info.param.Name; });
