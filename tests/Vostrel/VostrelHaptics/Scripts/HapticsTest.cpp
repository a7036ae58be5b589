// The haptics facade: master switch, continuous flag and error containment.
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Support/AppFixture.h"
#include "Support/RecordingHaptics.h"
#include "Vostrel/VostrelHaptics/Scriptables/HapticContinuous.h"
#include "Vostrel/VostrelHaptics/Scriptables/HapticCurve.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticCurvePlayer.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticPresetTrigger.h"

using namespace VostrelHaptics::Scripts;
using VostrelHaptics::Scriptables::HapticContinuous;
using VostrelHaptics::Scriptables::HapticCurve;
using TestSupport::RecordingHaptics;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Checks the static Haptics facade against a recorder that takes the place of the wrapper and
// keeps each call as text. Calls go through the facade, directly or by way of assets and a trigger
// component, and the tests compare the recorded list with the facade's own state. That state is
// the master switch, which gates what may start a vibration, and the flag for a continuous
// vibration. The recorder can also be told to throw, which shows that errors end in the log.
class HapticsTest : public TestSupport::AppFixture {
protected:
    // The base set-up goes first, so the recorder is installed last and is the wrapper each test
    // begins with.
    void SetUp() override {
        AppFixture::SetUp();
        Recorder = RecordingHaptics::Install();
    }
    std::shared_ptr<RecordingHaptics> Recorder;
};

}  // namespace

TEST_F(HapticsTest, StartsSwitchedOffWithoutAWrapper) {
    // Drops the recorder installed by SetUp, since the untouched start state is what is checked
    // here.
    RestartApp();
    EXPECT_FALSE(Haptics::IsActive());
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    EXPECT_EQ(Haptics::CurrentWrapper(), nullptr);
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
}

TEST_F(HapticsTest, WhileOffOnlyStopAndPauseReachTheWrapper) {
    auto* curve = MakeAsset<HapticCurve>("curve");
    curve->Duration = 1;
    Haptics::Trigger(HapticPreset::Soft);
    Haptics::PlayContinuous(0.5f, 1);
    Haptics::UpdateContinuous(0.5f, 1);
    Haptics::ResumeContinuous();
    Haptics::PlayCurve(curve);
    // None of the five requests got through, and the two checks after it show that they left no
    // playing state behind either.
    EXPECT_THAT(Recorder->Calls(), IsEmpty());
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());

    // Stop and pause are not gated, so a vibration can be ended whatever the switch says.
    Haptics::StopContinuous();
    Haptics::PauseContinuous();
    EXPECT_THAT(Recorder->Calls(), ElementsAre("StopContinuous", "PauseContinuous"));
}

TEST_F(HapticsTest, GatedOperationsActOnceSwitchedOn) {
    Haptics::SetActive(true);
    Haptics::Trigger(HapticPreset::Success);
    Haptics::PlayContinuous(0.5f, 1);
    EXPECT_TRUE(Haptics::IsPlayingContinuous());
    Haptics::UpdateContinuous(0.25f, 2);  // handed on unchanged
    Haptics::PauseContinuous();
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    Haptics::ResumeContinuous();
    EXPECT_TRUE(Haptics::IsPlayingContinuous());
    Haptics::StopContinuous();
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    // The list is exact and ordered: each facade call reaches the wrapper once. Along the way the
    // flag is set by play and resume and cleared by pause and stop.
    EXPECT_THAT(Recorder->Calls(), ElementsAre("PlayPreset Success", "PlayContinuous 0.5 1", "UpdateContinuous 0.25 2",
                                               "PauseContinuous", "ResumeContinuous", "StopContinuous"));
}

TEST_F(HapticsTest, SwitchingOffStopsTheContinuousVibrationAndSwitchingOnDoesNotRestartIt) {
    Haptics::SetActive(true);
    Haptics::PlayContinuous(0.5f, 1);
    // Forgets the PlayContinuous call, leaving only what the two switch changes cause.
    Recorder->Clear();
    Haptics::SetActive(false);
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    Haptics::SetActive(true);
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    EXPECT_THAT(Recorder->Calls(), ElementsAre("StopContinuous"));
}

TEST_F(HapticsTest, WithoutAWrapperTheFlagStillFollows) {
    // The flag belongs to the facade and not to the wrapper, so play and pause must move it even
    // with nothing installed, and a missing wrapper does not count as an error.
    Haptics::SetCurrentWrapper(nullptr);
    Haptics::SetActive(true);
    Haptics::PlayContinuous(0.5f, 1);
    EXPECT_TRUE(Haptics::IsPlayingContinuous());
    Haptics::Trigger(HapticPreset::Failure);
    Haptics::PauseContinuous();
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

// A vibrator failure must never reach the caller: it is logged and the flag
// keeps the value it had before the failing call.
TEST_F(HapticsTest, WrapperErrorsAreLoggedAndLeaveTheFlagAsItWas) {
    struct Case {
        const char* Operation;
        // Operations that would set the flag start with it clear, and those that would clear it
        // start with it set. A flag changed in spite of the exception is therefore noticed.
        bool FlagBefore;
        std::function<void()> Call;
    };
    const std::vector<Case> cases = {
        {"PlayPreset", false, [] { Haptics::Trigger(HapticPreset::Soft); }},
        {"PlayContinuous", false, [] { Haptics::PlayContinuous(1, 1); }},
        {"UpdateContinuous", true, [] { Haptics::UpdateContinuous(1, 1); }},
        {"PauseContinuous", true, [] { Haptics::PauseContinuous(); }},
        {"ResumeContinuous", false, [] { Haptics::ResumeContinuous(); }},
        {"StopContinuous", true, [] { Haptics::StopContinuous(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Operation);
        Recorder->ClearThrows();
        Haptics::SetActive(true);
        // Runs before the recorder is told to throw, so the play succeeds and sets the flag.
        if (c.FlagBefore) Haptics::PlayContinuous(1, 1);
        ASSERT_EQ(Haptics::IsPlayingContinuous(), c.FlagBefore);
        // All cases use the same error text, so an entry left from an earlier case would satisfy
        // the log check below.
        Logs().Clear();
        Recorder->ThrowOn(c.Operation, "vibrator gone");
        EXPECT_NO_THROW(c.Call());
        EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "vibrator gone"));
        EXPECT_EQ(Haptics::IsPlayingContinuous(), c.FlagBefore);
        // Leave the flag off for the next case.
        Recorder->ClearThrows();
        // Works because the throws were cleared just before. After the failed pause, for example,
        // the flag is still set, and the resume case that follows needs it clear.
        Haptics::StopContinuous();
    }
}

// Nothing is playing here, yet the error is logged, so switching off sends the stop regardless of
// the flag. The exception must not keep the switch from changing.
TEST_F(HapticsTest, AFailingStopOnSwitchOffStillSwitchesOff) {
    Haptics::SetActive(true);
    Recorder->ThrowOn("StopContinuous", "vibrator gone");
    Haptics::SetActive(false);
    EXPECT_FALSE(Haptics::IsActive());
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "vibrator gone"));
}

TEST_F(HapticsTest, AssetsAndTheTriggerComponentGoThroughTheFacade) {
    Haptics::SetActive(true);
    auto* continuous = MakeAsset<HapticContinuous>("buzz");
    continuous->Intensity = 0.75f;
    continuous->Sharpness = 2;
    continuous->Trigger();
    continuous->Stop();
    auto* trigger = App().CreateObject("button")->AddComponent<HapticPresetTrigger>();
    // A newly added component already has a preset, so triggering it without any set-up is valid.
    EXPECT_EQ(trigger->Preset, HapticPreset::LightImpact);
    trigger->Trigger();
    // The preset is read at each trigger, so a change takes effect on the next one.
    trigger->Preset = HapticPreset::Rigid;
    trigger->Trigger();
    EXPECT_THAT(Recorder->Calls(),
                ElementsAre("PlayContinuous 0.75 2", "StopContinuous", "PlayPreset LightImpact", "PlayPreset Rigid"));
}

TEST_F(HapticsTest, PresetNamesCoverTheTable) {
    EXPECT_STREQ(HapticPresetName(HapticPreset::LightImpact), "LightImpact");
    EXPECT_STREQ(HapticPresetName(HapticPreset::Failure), "Failure");
    // Pins the numeric value, so reordering the presets in a way that moves Success fails here.
    EXPECT_EQ(static_cast<int>(HapticPreset::Success), 5);
    // A number without a preset yields a fallback text, so callers can print the result for it
    // too.
    EXPECT_STREQ(HapticPresetName(static_cast<HapticPreset>(8)), "Unknown");
}
