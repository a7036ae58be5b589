// Curve runs: start, refresh cadence, end tick, and how refreshes follow the curve.
#include "Vostrel/VostrelHaptics/Scripts/HapticCurvePlayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Support/AppFixture.h"
#include "Support/FakeAndroidRuntime.h"
#include "Support/RecordingHaptics.h"
#include "Vostrel/VostrelHaptics/Plugins/Android/HapticsAndroidWrapper.h"
#include "Vostrel/VostrelHaptics/Scriptables/HapticCurve.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

using namespace VostrelHaptics::Scripts;
using VostrelHaptics::Scriptables::HapticCurve;
using TestSupport::RecordingHaptics;
using ::testing::ElementsAre;

namespace {

// The player and the facade are used through static calls, so the recorder is installed as the
// facade's wrapper and everything the player sends ends up in its entries. Tests that need the
// real parameter arithmetic swap in the Android wrapper over a fake runtime.
class HapticCurvePlayerTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Recorder = RecordingHaptics::Install();
        Haptics::SetActive(true);
    }

    // Curves are sampled over normalised time from 0 to 1 whatever the duration, so both constants
    // span that range.
    HapticCurve* FlatCurve(float duration, float intensity = 0.5f, float sharpness = 1.0f) {
        auto* c = MakeAsset<HapticCurve>("curve");
        c->Duration = duration;
        c->Intensity = Engine::Curve::Constant(0, 1, intensity);
        c->Sharpness = Engine::Curve::Constant(0, 1, sharpness);
        return c;
    }

    // Ticks until the curve ends (at most `limit` ticks); returns the tick
    // numbers (from 1) on which the wrapper saw an update, and the end tick.
    std::vector<int> TickAndCollect(float dt, int limit, int& endTick) {
        std::vector<int> refreshTicks;
        // Stays -1 if the curve is still running when the limit is reached. The limit keeps a
        // curve that fails to end from looping forever.
        endTick = -1;
        for (int tick = 1; tick <= limit && HapticCurvePlayer::IsPlaying(); ++tick) {
            // Entries from this index on were added by the coming tick, which ties each recorded
            // operation to its tick number.
            const std::size_t before = Recorder->Entries().size();
            HapticCurvePlayer::TickTimer(dt);
            for (std::size_t i = before; i < Recorder->Entries().size(); ++i) {
                const std::string& op = Recorder->Entries()[i].Operation;
                if (op == "UpdateContinuous" || op == "PlayContinuous") refreshTicks.push_back(tick);
                if (op == "StopContinuous") endTick = tick;
            }
        }
        return refreshTicks;
    }

    std::shared_ptr<RecordingHaptics> Recorder;
};

}  // namespace

TEST_F(HapticCurvePlayerTest, OneSecondAtThirtyMillisecondTicksRefreshesThreeTimesAndEndsOnTick34) {
    HapticCurve* curve = FlatCurve(1.0f);
    Haptics::PlayCurve(curve);
    EXPECT_TRUE(HapticCurvePlayer::IsPlaying());
    EXPECT_THAT(Recorder->Calls(), ElementsAre("PlayContinuous 0.5 1"));
    int endTick = 0;
    // Refreshes follow a count of ten ticks, not elapsed time. After 33 ticks 0.99 s have passed
    // and the curve still runs; tick 34 brings it to 1.02 s and ends it before a fourth refresh is
    // due.
    EXPECT_THAT(TickAndCollect(0.03f, 100, endTick), ElementsAre(10, 20, 30));
    EXPECT_EQ(endTick, 34);
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
    EXPECT_EQ(Recorder->Calls().back(), "StopContinuous");  // the end tick sends no refresh
    EXPECT_EQ(HapticCurvePlayer::CurrentCurve(), curve);      // kept after it ends
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
}

TEST_F(HapticCurvePlayerTest, TheRefreshCounterCarriesOverToTheNextCurve) {
    Haptics::PlayCurve(FlatCurve(0.1f));
    int endTick = 0;
    TickAndCollect(0.03f, 100, endTick);  // ends on tick 4; counter at 4
    ASSERT_EQ(endTick, 4);
    Haptics::PlayCurve(FlatCurve(1.0f));
    // The counter starts at 4, so the tenth count falls on tick 6 and the following ones on 16 and
    // 26. The next would be 36, after the curve's end on tick 34.
    EXPECT_THAT(TickAndCollect(0.03f, 100, endTick), ElementsAre(6, 16, 26));
}

TEST_F(HapticCurvePlayerTest, ASecondCurveWhilePlayingIsDroppedWithOneWarning) {
    Haptics::PlayCurve(FlatCurve(1.0f));
    HapticCurvePlayer::TickTimer(0.25f);
    Haptics::PlayCurve(FlatCurve(5.0f, 1.0f, 3.0f));
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Warning), std::vector<std::string>{"Haptic Curve is already playing"});
    // Had the second curve taken over, the time would be back at 0 and the duration would be 5. A
    // single tick is also too few for a refresh, so the first start is still the one recorded
    // call.
    EXPECT_FLOAT_EQ(HapticCurvePlayer::NormalizedTime(), 0.25f);
    EXPECT_EQ(HapticCurvePlayer::CurrentCurve()->Duration, 1.0f);
    EXPECT_THAT(Recorder->Calls(), ElementsAre("PlayContinuous 0.5 1"));
}

// The facade's update multiplies the kept intensity and adds to the kept
// sharpness; refreshes hand it what brings the vibration to each new sample.
TEST_F(HapticCurvePlayerTest, RefreshesBringTheVibrationToEachSample) {
    auto* curve = MakeAsset<HapticCurve>("ramp");
    curve->Duration = 4.0f;
    curve->Intensity = Engine::Curve::Linear(0, 1, 1, 0.5f);  // 1 -> 0.5
    curve->Sharpness = Engine::Curve::Linear(0, 1, 1, 3);     // 1 -> 3
    Haptics::PlayCurve(curve);
    for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.1f);  // t = 1 s: normalised 0.25
    ASSERT_EQ(Recorder->Entries().size(), 2u);
    const auto& update = Recorder->Entries()[1];
    EXPECT_EQ(update.Operation, "UpdateContinuous");
    // At 0.25 the curves give 0.875 and 1.5. Starting from 1 and 1, the update must carry the
    // ratio 0.875 and the difference 0.5, not the samples themselves.
    const float t = HapticCurvePlayer::NormalizedTime();
    EXPECT_NEAR(update.A, curve->Intensity.Evaluate(t) / 1.0f, 1e-5f);
    EXPECT_NEAR(update.B, curve->Sharpness.Evaluate(t) - 1.0f, 1e-5f);
}

TEST_F(HapticCurvePlayerTest, OnTheAndroidWrapperTheKeptParametersTrackTheCurve) {
    TestSupport::FakeAndroidRuntime::Install(30);
    auto android = std::make_shared<Vostrel::VostrelHaptics::Plugins::Android::HapticsAndroidWrapper>();
    Haptics::SetCurrentWrapper(android);
    auto* curve = MakeAsset<HapticCurve>("ramp");
    curve->Duration = 3.0f;
    curve->Intensity = Engine::Curve::Linear(0, 0.8f, 1, 0.2f);
    curve->Sharpness = Engine::Curve::Linear(0, 2, 1, 5);
    Haptics::PlayCurve(curve);
    // The first refresh falls at a third of the curve, where the samples are 0.6 and 3, and the
    // second at two thirds, with 0.4 and 4. A factor taken against the start of the curve instead
    // of the last refresh would pass the first round and miss the second.
    for (int refresh = 1; refresh <= 2; ++refresh) {
        for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.1f);
        const float t = HapticCurvePlayer::NormalizedTime();
        SCOPED_TRACE(refresh);
        EXPECT_NEAR(android->CurrentIntensity(), curve->Intensity.Evaluate(t), 1e-5f);
        EXPECT_NEAR(android->CurrentSharpness(), curve->Sharpness.Evaluate(t), 1e-5f);
    }
}

TEST_F(HapticCurvePlayerTest, FromAZeroIntensityARefreshStartsAfreshAtTheSamples) {
    auto* curve = MakeAsset<HapticCurve>("swell");
    curve->Duration = 2.0f;
    curve->Intensity = Engine::Curve::Linear(0, 0, 1, 1);
    curve->Sharpness = Engine::Curve::Constant(0, 1, 2);
    Haptics::PlayCurve(curve);
    for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.1f);  // normalised 0.5
    ASSERT_EQ(Recorder->Entries().size(), 2u);
    // No factor can lift an intensity of 0, so the refresh has to be a new play with the samples
    // themselves.
    EXPECT_EQ(Recorder->Entries()[1].Operation, "PlayContinuous");
    EXPECT_NEAR(Recorder->Entries()[1].A, 0.5f, 1e-5f);
    for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.05f);  // normalised 0.75: now a ratio
    ASSERT_EQ(Recorder->Entries().size(), 3u);
    EXPECT_EQ(Recorder->Entries()[2].Operation, "UpdateContinuous");
    // The intensity moves from 0.5 to 0.75, a factor of 1.5, and the constant sharpness adds 0.
    EXPECT_NEAR(Recorder->Entries()[2].A, 1.5f, 1e-4f);
    EXPECT_NEAR(Recorder->Entries()[2].B, 0.0f, 1e-6f);
}

TEST_F(HapticCurvePlayerTest, ACurveWithoutPositiveDurationSamplesTimeZeroAndEndsOnItsFirstTick) {
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    for (float duration : durations) {
        SCOPED_TRACE(duration);
        // Each round starts from an empty record, and the previous curve must have ended too, or
        // the next one would be refused as already playing.
        Recorder->Clear();
        auto* curve = MakeAsset<HapticCurve>("instant");
        curve->Duration = duration;
        curve->Intensity = Engine::Curve::Linear(0, 0.3f, 1, 0.9f);
        curve->Sharpness = Engine::Curve::Linear(0, 1, 1, 4);
        Haptics::PlayCurve(curve);
        // Time stays at 0 instead of being divided by the duration, which would give NaN or a
        // negative position for these inputs. The samples are therefore the curves' left ends, 0.3
        // and 1.
        EXPECT_EQ(HapticCurvePlayer::NormalizedTime(), 0.0f);
        ASSERT_EQ(Recorder->Entries().size(), 1u);
        EXPECT_FLOAT_EQ(Recorder->Entries()[0].A, 0.3f);
        EXPECT_FLOAT_EQ(Recorder->Entries()[0].B, 1.0f);
        // Even a tick of no length ends the run, so the end does not depend on time passing.
        HapticCurvePlayer::TickTimer(0.0f);
        EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
        EXPECT_EQ(Recorder->Calls().back(), "StopContinuous");
    }
}

TEST_F(HapticCurvePlayerTest, SwitchedOffTheCurveRunsOnWithoutRefreshesAndStopsAgainAtItsEnd) {
    Haptics::PlayCurve(FlatCurve(1.0f));
    Haptics::SetActive(false);  // sends one stop
    int endTick = 0;
    // Switching off blocks the refreshes but does not pause the clock: the end still comes on tick
    // 34 and sends the second stop.
    EXPECT_TRUE(TickAndCollect(0.03f, 100, endTick).empty());
    EXPECT_EQ(endTick, 34);
    EXPECT_THAT(Recorder->Calls(), ElementsAre("PlayContinuous 0.5 1", "StopContinuous", "StopContinuous"));
}

TEST_F(HapticCurvePlayerTest, ADestroyedCurveEndsTheRun) {
    HapticCurve* curve = FlatCurve(1.0f);
    Haptics::PlayCurve(curve);
    App().Assets().Destroy(curve);
    // The asset is gone while the run is active, so this tick has to notice that before sampling
    // the curve, and it must still stop the vibration.
    HapticCurvePlayer::TickTimer(0.03f);
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
    EXPECT_EQ(Recorder->Calls().back(), "StopContinuous");
}

TEST_F(HapticCurvePlayerTest, NoCurveIsRefusedWithAnError) {
    HapticCurvePlayer::PlayCurve(nullptr);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "Haptic Curve is null"));
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
}

TEST_F(HapticCurvePlayerTest, TheAssetTriggersItself) {
    HapticCurve* curve = FlatCurve(1.0f);
    curve->Trigger();
    EXPECT_TRUE(HapticCurvePlayer::IsPlaying());
    EXPECT_EQ(HapticCurvePlayer::CurrentCurve(), curve);
}

namespace {

// A refresh whose device call fails leaves the device in a state the player
// cannot know; the next refresh must still bring it onto the curve.
struct FailingCall {
    // Becomes part of the test name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* Name;
    const char* Member;  // the platform member that fails during the first refresh
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailingCall. Without it a failure message would show the struct's raw bytes.
void PrintTo(const FailingCall& c, std::ostream* os) { *os << c.Name; }

// Runs the test body once for each FailingCall, on top of the curve player's set-up.
class ARefreshThatFails : public HapticCurvePlayerTest, public ::testing::WithParamInterface<FailingCall> {};

TEST_P(ARefreshThatFails, LeavesTheNextRefreshOnTheCurve) {
    auto fake = TestSupport::FakeAndroidRuntime::Install(30);
    auto android = std::make_shared<Vostrel::VostrelHaptics::Plugins::Android::HapticsAndroidWrapper>();
    Haptics::SetCurrentWrapper(android);
    auto* curve = MakeAsset<HapticCurve>("ramp");
    curve->Duration = 3.0f;
    curve->Intensity = Engine::Curve::Linear(0, 0.8f, 1, 0.2f);
    curve->Sharpness = Engine::Curve::Linear(0, 2, 1, 5);
    Haptics::PlayCurve(curve);

    // Set after the curve has started, so the start succeeds and the failure hits the first
    // refresh, on the tenth tick. That tick must log the error and not throw.
    fake->ThrowOn(GetParam().Member, "device busy");
    for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.1f);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "device busy"));
    fake->ClearThrows();

    for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.1f);
    const float t = HapticCurvePlayer::NormalizedTime();
    // The second refresh falls at two thirds of the curve, so the kept values must be 0.4 and 4,
    // no matter how much of the failed update had taken effect.
    EXPECT_NEAR(android->CurrentIntensity(), curve->Intensity.Evaluate(t), 1e-5f);
    EXPECT_NEAR(android->CurrentSharpness(), curve->Sharpness.Evaluate(t), 1e-5f);
    // And the next refresh builds on that again.
    for (int i = 0; i < 10; ++i) HapticCurvePlayer::TickTimer(0.1f);
    const float later = HapticCurvePlayer::NormalizedTime();
    EXPECT_NEAR(android->CurrentIntensity(), curve->Intensity.Evaluate(later), 1e-5f);
    EXPECT_NEAR(android->CurrentSharpness(), curve->Sharpness.Evaluate(later), 1e-5f);
}

// Together these cover the steps of an update, which fetches the vibrator, cancels, creates the
// effect and vibrates. Each failure breaks off at a different step and so leaves the device in a
// different state.
const FailingCall FAILING_CALLS[] = {
    {"CancelBeforeTheReplay", "cancel"},
    {"EffectCreation", "createWaveform"},
    {"Vibrate", "vibrate"},
    {"VibratorLookUp", "getSystemService"},
};

INSTANTIATE_TEST_SUITE_P(Calls, ARefreshThatFails, ::testing::ValuesIn(FAILING_CALLS),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
