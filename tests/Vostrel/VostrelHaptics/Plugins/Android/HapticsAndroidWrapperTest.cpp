// The Android vibrator bridge over the recording fake runtime.
#include "Vostrel/VostrelHaptics/Plugins/Android/HapticsAndroidWrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Services/AndroidBridge.h"
#include "Support/AppFixture.h"
#include "Support/FakeAndroidRuntime.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

using namespace Vostrel::VostrelHaptics::Plugins::Android;
using VostrelHaptics::Scripts::HapticPreset;
using VostrelHaptics::Scripts::Haptics;
using TestSupport::FakeAndroidRuntime;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Prefixes of the texts the fake runtime records for static calls; the tests append the argument
// list.
const std::string ONE_SHOT = "android.os.VibrationEffect.createOneShot";
const std::string WAVEFORM = "android.os.VibrationEffect.createWaveform";

// Each test starts with a wrapper already set up at API level 30 and an empty call record, so what
// it sees comes from its own requests. Tests about the set-up itself create a wrapper of their
// own.
class HapticsAndroidWrapperTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The fake has to be in place before CreateEngine, which looks up classes and the vibrator
        // through it. Those set-up calls are then cleared.
        Fake = FakeAndroidRuntime::Install(30);
        Wrapper.CreateEngine();
        Fake->ClearCalls();
    }
    // Reading also empties the record, so each call returns what was sent since the previous one.
    // A test can call it just to discard earlier requests, as the pause test does.
    std::vector<std::string> Sent() {
        std::vector<std::string> calls = Fake->MethodTexts();
        Fake->ClearCalls();
        // Every request fetches the vibrator first; leave that out.
        std::erase(calls, std::string("activity.getSystemService(\"vibrator\")"));
        return calls;
    }
    std::shared_ptr<FakeAndroidRuntime> Fake;
    HapticsAndroidWrapper Wrapper;
};

}  // namespace

TEST_F(HapticsAndroidWrapperTest, OneShotPresetsUseEffectsFromApiLevel26) {
    struct Case {
        HapticPreset Preset;
        const char* Modern;
        const char* Older;
    };
    const Case cases[] = {
        {HapticPreset::LightImpact, "(long 40, int 40)", "vibrator.vibrate(long 40)"},
        {HapticPreset::MediumImpact, "(long 75, int 120)", "vibrator.vibrate(long 75)"},
        {HapticPreset::HeavyImpact, "(long 90, int 255)", "vibrator.vibrate(long 90)"},
        {HapticPreset::Soft, "(long 60, int 60)", "vibrator.vibrate(long 60)"},
        {HapticPreset::Rigid, "(long 30, int 255)", "vibrator.vibrate(long 30)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VostrelHaptics::Scripts::HapticPresetName(c.Preset));
        // VibrationEffect exists from API level 26, so 26 and 25 sit on either side of the switch.
        // The same wrapper, set up at 30, follows the change at once, which means the level is
        // read again for a request and not kept from set-up.
        for (int api : {26, 30}) {
            Fake->SetApiLevel(api);
            Wrapper.PlayPreset(c.Preset);
            EXPECT_THAT(Sent(), ElementsAre(ONE_SHOT + c.Modern, "vibrator.vibrate(effect)"));
        }
        Fake->SetApiLevel(25);
        Wrapper.PlayPreset(c.Preset);
        // The older call takes a duration alone, so the preset's amplitude is dropped.
        EXPECT_THAT(Sent(), ElementsAre(c.Older));
    }
}

TEST_F(HapticsAndroidWrapperTest, WaveformPresetsSendTheirAmplitudesFromApiLevel26) {
    struct Case {
        HapticPreset Preset;
        const char* Timings;
        const char* Amplitudes;
    };
    const Case cases[] = {
        {HapticPreset::Success, "long[] {30, 140, 30, 140}", "int[] {20, 75, 20, 75}"},
        {HapticPreset::Warning, "long[] {50, 100, 50, 100, 50, 100}", "int[] {60, 200, 60, 200, 60, 200}"},
        {HapticPreset::Failure, "long[] {50, 500, 50, 500}", "int[] {50, 150, 50, 150}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(VostrelHaptics::Scripts::HapticPresetName(c.Preset));
        for (int api : {26, 27}) {
            Fake->SetApiLevel(api);
            Wrapper.PlayPreset(c.Preset);
            // The two arrays pair up by index, one amplitude for each timing. The final -1 is the
            // repeat index and means that the pattern plays once.
            EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(" + c.Timings + ", " + c.Amplitudes + ", int -1)",
                                            "vibrator.vibrate(effect)"));
        }
        Fake->SetApiLevel(25);
        Wrapper.PlayPreset(c.Preset);
        EXPECT_THAT(Sent(), ElementsAre(std::string("vibrator.vibrate(") + c.Timings + ", int -1)"));
    }
}

TEST_F(HapticsAndroidWrapperTest, AValueOutsideThePresetsPlaysNothing) {
    Wrapper.PlayPreset(static_cast<HapticPreset>(8));
    Wrapper.PlayPreset(static_cast<HapticPreset>(-1));
    // Checks the full record and not Sent(), which would hide a fetch of the vibrator: an unknown
    // preset must not touch the platform at all.
    EXPECT_THAT(Fake->Texts(), IsEmpty());
}

TEST_F(HapticsAndroidWrapperTest, ContinuousTimingsAreSinglePrecisionAndUpdatesBuildOnEachOther) {
    // The span is 25500 / sharpness milliseconds and the amplitude is intensity * 255, cut to a
    // whole number: 25500 / 1 = 25500 and 0.5 * 255 = 127.5, sent as 127. Repeat index 0 loops the
    // span until it is cancelled.
    Wrapper.PlayContinuous(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(Wrapper.CurrentIntensity(), 0.5f);
    EXPECT_FLOAT_EQ(Wrapper.CurrentSharpness(), 1.0f);
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {25500}, int[] {127}, int 0)", "vibrator.vibrate(effect)"));

    // An update multiplies the kept intensity and adds to the kept sharpness: 0.5 * 0.5 = 0.25 and
    // 1 + 1 = 2, giving 25500 / 2 = 12750 ms at amplitude 63. The running vibration is cancelled
    // before the new one starts.
    Wrapper.UpdateContinuous(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(Wrapper.CurrentIntensity(), 0.25f);
    EXPECT_FLOAT_EQ(Wrapper.CurrentSharpness(), 2.0f);
    EXPECT_THAT(Sent(), ElementsAre("vibrator.cancel()", WAVEFORM + "(long[] {12750}, int[] {63}, int 0)",
                                    "vibrator.vibrate(effect)"));

    // The same arguments give a different result because they apply to the values left by the
    // previous update: 0.25 * 0.5 = 0.125 and 2 + 1 = 3, so 8500 ms at amplitude 31.
    Wrapper.UpdateContinuous(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(Wrapper.CurrentIntensity(), 0.125f);
    EXPECT_FLOAT_EQ(Wrapper.CurrentSharpness(), 3.0f);
    EXPECT_THAT(Sent(), ElementsAre("vibrator.cancel()", WAVEFORM + "(long[] {8500}, int[] {31}, int 0)",
                                    "vibrator.vibrate(effect)"));

    // A new play replaces the kept values instead of building on them, and sends no cancel first:
    // 25500 / 255 = 100 ms at full amplitude.
    Wrapper.PlayContinuous(1.0f, 255.0f);
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {100}, int[] {255}, int 0)", "vibrator.vibrate(effect)"));
}

TEST_F(HapticsAndroidWrapperTest, BelowApiLevel26TheContinuousPatternStartsWithAZeroOffSpan) {
    Fake->SetApiLevel(25);
    Wrapper.PlayContinuous(0.5f, 1.0f);
    // The older pattern alternates off and on spans, beginning with off. Without the leading 0 the
    // 25500 ms would be a silence. The intensity has no place in this call and is lost.
    EXPECT_THAT(Sent(), ElementsAre("vibrator.vibrate(long[] {0, 25500}, int 0)"));
}

TEST_F(HapticsAndroidWrapperTest, PauseAndResumeReplayTheKeptParameters) {
    Wrapper.PlayContinuous(0.5f, 2.0f);
    Sent();
    Wrapper.PauseContinuous();
    EXPECT_THAT(Sent(), ElementsAre("vibrator.cancel()"));
    // Resume takes no arguments, so it rebuilds the effect from the values kept by the play: 25500
    // / 2 = 12750 ms and amplitude 127. Pausing must therefore leave those values untouched.
    Wrapper.ResumeContinuous();
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {12750}, int[] {127}, int 0)", "vibrator.vibrate(effect)"));
    Wrapper.StopContinuous();
    EXPECT_THAT(Sent(), ElementsAre("vibrator.cancel()"));
}

TEST_F(HapticsAndroidWrapperTest, ASharpnessWithoutATimingIsSkippedButKept) {
    // None of these gives a usable span: dividing by zero has no finite result, -2 gives a
    // negative time, NaN stays NaN, and infinity gives 0 ms.
    const float bad[] = {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity()};
    for (float sharpness : bad) {
        SCOPED_TRACE(sharpness);
        Wrapper.PlayContinuous(0.5f, sharpness);
        EXPECT_THAT(Sent(), IsEmpty());
        // NaN compares unequal even to itself, so the equality check would fail for it although
        // the value was kept.
        if (!std::isnan(sharpness)) {
            EXPECT_EQ(Wrapper.CurrentSharpness(), sharpness);
        }
    }
    // A resume before anything was played replays the zeros: nothing is sent.
    HapticsAndroidWrapper fresh;
    fresh.ResumeContinuous();
    EXPECT_THAT(Sent(), IsEmpty());
}

TEST_F(HapticsAndroidWrapperTest, TimingsAndAmplitudesStayInThePlatformsRange) {
    Wrapper.PlayContinuous(2.0f, 1e9f);  // 0.0000255 ms, intensity over full scale
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {1}, int[] {255}, int 0)", "vibrator.vibrate(effect)"));
    // 25500 / 1e-30 is about 2.55e34 ms, while the largest 64-bit value is about 9.22e18. The
    // negative intensity is raised to amplitude 0, which a waveform accepts as silence.
    Wrapper.PlayContinuous(-1.0f, 1e-30f);  // a timing far beyond 64 bits saturates
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {9223372036854775807}, int[] {0}, int 0)",
                                    "vibrator.vibrate(effect)"));
    // A one-shot effect needs a duration of at least 1 ms and an amplitude from 1 to 255, so here
    // zero is raised to 1, unlike in a waveform.
    Wrapper.AndroidOneShotVibration(0, 0);
    EXPECT_THAT(Sent(), ElementsAre(ONE_SHOT + "(long 1, int 1)", "vibrator.vibrate(effect)"));
    Wrapper.AndroidOneShotVibration(-5, 300);
    EXPECT_THAT(Sent(), ElementsAre(ONE_SHOT + "(long 1, int 255)", "vibrator.vibrate(effect)"));
    // Negative entries become 0 and 300 becomes 255. The third timing has no amplitude and gets
    // 255, because createWaveform demands arrays of equal length.
    Wrapper.AndroidWaveformVibration({-3, 20, 30}, {-1, 300}, -1);
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {0, 20, 30}, int[] {0, 255, 255}, int -1)",
                                    "vibrator.vibrate(effect)"));
    // With no amplitudes given, the form of createWaveform without an amplitude array is used,
    // leaving the strength to the device.
    Wrapper.AndroidWaveformVibration({10, 20}, {}, 0);
    EXPECT_THAT(Sent(), ElementsAre(WAVEFORM + "(long[] {10, 20}, int 0)", "vibrator.vibrate(effect)"));
    Wrapper.AndroidWaveformVibration({}, {}, -1);
    EXPECT_THAT(Sent(), IsEmpty());
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Warning, "Waveform vibration skipped: it has no timings"));
}

TEST_F(HapticsAndroidWrapperTest, OlderPlatformsNeverLookUpTheEffectClass) {
    Fake->RemoveClass(FakeAndroidRuntime::VIBRATION_EFFECT);
    Fake->SetApiLevel(25);
    // The fixture's wrapper already found the effect class at level 30, so a new one is needed.
    // With the class removed, any attempt to look it up would throw.
    HapticsAndroidWrapper wrapper;
    EXPECT_NO_THROW(wrapper.CreateEngine());
    EXPECT_NO_THROW(wrapper.PlayPreset(HapticPreset::Success));
    EXPECT_NO_THROW(wrapper.PlayContinuous(1, 1));
    for (const std::string& text : Fake->Texts()) EXPECT_NE(text, "find android.os.VibrationEffect");
    // The vibrator service comes first.
    const auto texts = Fake->Texts();
    EXPECT_THAT(texts, ::testing::Contains("activity.getSystemService(\"vibrator\")"));
}

TEST_F(HapticsAndroidWrapperTest, TheVibratorIsObtainedBeforeTheEffectClass) {
    HapticsAndroidWrapper wrapper;
    wrapper.PlayPreset(HapticPreset::Soft);
    const auto texts = Fake->Texts();
    const auto vibrator = std::find(texts.begin(), texts.end(), "activity.getSystemService(\"vibrator\")");
    const auto effect = std::find(texts.begin(), texts.end(), "find android.os.VibrationEffect");
    ASSERT_NE(vibrator, texts.end());
    // A missing entry would be end(), which lies after everything else, and the order check below
    // would then pass without the class ever being looked up.
    ASSERT_NE(effect, texts.end());
    EXPECT_LT(vibrator, effect);
}

TEST_F(HapticsAndroidWrapperTest, SetUpFailuresThrowTheirMessagesAndAreRetried) {
    struct Case {
        const char* Name;
        std::function<void(FakeAndroidRuntime&)> Break;
        std::function<void(FakeAndroidRuntime&)> Restore;
        std::string Message;
    };
    const std::string player = Engine::AndroidBridge::PLAYER_ACTIVITY_CLASS;
    const std::string effects = FakeAndroidRuntime::VIBRATION_EFFECT;
    const std::vector<Case> cases = {
        {"no player class", [&](FakeAndroidRuntime& f) { f.RemoveClass(player); },
         [&](FakeAndroidRuntime& f) { f.AddClass(player); }, "Cannot find the engine's player class '" + player + "'"},
        {"no activity", [&](FakeAndroidRuntime& f) { f.SetStaticObjectField(player, "currentActivity", ""); },
         [&](FakeAndroidRuntime& f) { f.SetStaticObjectField(player, "currentActivity", "activity"); },
         "Cannot read 'currentActivity' of the engine's player class"},
        {"no vibrator", [](FakeAndroidRuntime& f) { f.SetObjectResult("activity", "getSystemService", ""); },
         [](FakeAndroidRuntime& f) { f.SetObjectResult("activity", "getSystemService", "vibrator"); },
         "Cannot getSystemService vibrator"},
        {"no effect class", [&](FakeAndroidRuntime& f) { f.RemoveClass(effects); },
         [&](FakeAndroidRuntime& f) { f.AddClass(effects); },
         "Cannot find 'android.os.VibrationEffect' class, please check your AndroidManifest for uses - permission "
         "android: name = 'android.permission.VIBRATE'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new runtime for each case keeps one broken piece from affecting the next. It is broken
        // before the wrapper exists, so the first set-up meets the failure.
        auto fake = FakeAndroidRuntime::Install(30);
        c.Break(*fake);
        HapticsAndroidWrapper wrapper;
        try {
            wrapper.CreateEngine();
            ADD_FAILURE() << "expected a bridge error";
        } catch (const Engine::AndroidBridgeError& e) {
            EXPECT_EQ(std::string(e.what()), c.Message);
        }
        // Once the platform is back, the next request sets up and plays.
        c.Restore(*fake);
        fake->ClearCalls();
        // The same wrapper is used again: a failed set-up must not be remembered as done, so this
        // request repeats it and then plays.
        EXPECT_NO_THROW(wrapper.PlayPreset(HapticPreset::Soft));
        EXPECT_TRUE(wrapper.isActivityInitialized);
        EXPECT_TRUE(wrapper.isVibroInitialized);
        EXPECT_EQ(fake->MethodTexts().back(), "vibrator.vibrate(effect)");
    }
}

TEST_F(HapticsAndroidWrapperTest, HandlesReleaseWhatTheyReplace) {
    // Held: player class, activity, vibrator, effect class.
    EXPECT_EQ(Fake->LiveRefs(), 4);
    // Several rounds over the replacing calls make a leak visible, since even one reference left
    // behind per round would raise the count above 4.
    for (int i = 0; i < 3; ++i) {
        Wrapper.PlayPreset(HapticPreset::Success);
        Wrapper.PlayContinuous(0.5f, 1);
        Wrapper.UpdateContinuous(0.5f, 1);
        Wrapper.StopContinuous();
    }
    EXPECT_EQ(Fake->LiveRefs(), 4);
    Fake->SetApiLevel(25);
    // This request notices the lower level and lets go of the effect class found during set-up,
    // which takes the count from 4 to 3.
    Wrapper.PlayPreset(HapticPreset::Soft);
    EXPECT_EQ(Fake->LiveRefs(), 3);  // no effect class on older platforms
    EXPECT_EQ(Fake->BadRefUses(), 0);
}

TEST_F(HapticsAndroidWrapperTest, TheApiLevelClassIsReleasedAlsoWhenTheReadFails) {
    Fake->ThrowOn("SDK_INT", "blocked");
    // Reading the level needs a temporary class reference. Comparing against the count from just
    // before shows that it is released although the read throws.
    const int before = Fake->LiveRefs();
    EXPECT_THROW(HapticsAndroidWrapper::GetApiLevel(), Engine::AndroidBridgeError);
    EXPECT_EQ(Fake->LiveRefs(), before);
    Fake->ClearThrows();
    Fake->SetApiLevel(33);
    EXPECT_EQ(HapticsAndroidWrapper::GetApiLevel(), 33);
}

TEST_F(HapticsAndroidWrapperTest, ThroughTheFacadeAPlatformFailureIsLoggedAndNeverThrown) {
    Haptics::SetCurrentWrapper(std::make_shared<HapticsAndroidWrapper>());
    Haptics::SetActive(true);
    Fake->ThrowOn("vibrate", "DeadObjectException");
    EXPECT_NO_THROW(Haptics::PlayContinuous(0.5f, 1));
    EXPECT_NO_THROW(Haptics::Trigger(HapticPreset::Success));
    // Two failed requests give exactly two errors, each carrying the platform's own message.
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error),
              (std::vector<std::string>{"DeadObjectException", "DeadObjectException"}));
    // The start failed on the device, so the facade must not go on reporting a running vibration.
    EXPECT_FALSE(Haptics::IsPlayingContinuous());
}

TEST_F(HapticsAndroidWrapperTest, VibratorQueries) {
    EXPECT_TRUE(Wrapper.HasVibrator());
    Fake->SetBoolResult(FakeAndroidRuntime::VIBRATOR, "hasAmplitudeControl", false);
    EXPECT_FALSE(Wrapper.HasAmplitudeControl());
    HapticsAndroidWrapper fresh;  // not set up yet: sets itself up first
    EXPECT_TRUE(fresh.HasVibrator());
    EXPECT_TRUE(fresh.isVibroInitialized);
}
