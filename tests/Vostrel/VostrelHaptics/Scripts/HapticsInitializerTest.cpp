// The persistent initializer: wrapper choice, curve ticking, focus and setting.
#include "Vostrel/VostrelHaptics/Scripts/HapticsInitializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/AndroidBridge.h"
#include "Support/AppFixture.h"
#include "Support/FakeAndroidRuntime.h"
#include "Support/RecordingHaptics.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/VostrelHaptics/Plugins/Android/HapticsAndroidWrapper.h"
#include "Vostrel/VostrelHaptics/Scriptables/HapticCurve.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticCurvePlayer.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticsNullWrapper.h"

using namespace VostrelHaptics::Scripts;
using Vostrel::Scripts::ReferenceValue::BoolRef;
using Vostrel::VostrelHaptics::Plugins::Android::HapticsAndroidWrapper;
using TestSupport::FakeAndroidRuntime;
using TestSupport::RecordingHaptics;
using ::testing::ElementsAre;

namespace {

// Drives the haptics initializer through a running app and checks what it leaves in the static
// Haptics facade. A test places the component and runs one frame, in which the wrapper gets
// installed: a null one, or the Android one when a fake runtime is present. Tests of curve ticking
// and focus then swap in a recorder, so the calls reaching the wrapper can be compared as text.
// The last tests cover the on/off setting and the rule that the first initializer outlives later
// scenes that bring their own.
class HapticsInitializerTest : public TestSupport::AppFixture {
public:
    using AppFixture::App;
    using AppFixture::MakeAsset;
    using AppFixture::RunFrames;

protected:
    HapticsInitializer* Place(const std::string& name = "haptics") {
        return App().CreateObject(name)->AddComponent<HapticsInitializer>();
    }
};

// A free function taking the fixture, because the captureless lambdas in the focus table have no
// test object of their own. Intensity stays at 0.5 and sharpness at 1 over the whole curve, so
// only the duration matters to the cases.
VostrelHaptics::Scriptables::HapticCurve* MakeFlatCurve(HapticsInitializerTest& t, float duration) {
    auto* curve = t.MakeAsset<VostrelHaptics::Scriptables::HapticCurve>("curve");
    curve->Duration = duration;
    curve->Intensity = Engine::Curve::Constant(0, 1, 0.5f);
    curve->Sharpness = Engine::Curve::Constant(0, 1, 1.0f);
    return curve;
}

}  // namespace

TEST_F(HapticsInitializerTest, WithoutTheBridgeAWrapperThatDoesNothingIsInstalled) {
    HapticsInitializer* init = Place();
    EXPECT_EQ(Haptics::CurrentWrapper(), nullptr);  // before its first frame
    RunFrames(1);
    ASSERT_NE(Haptics::CurrentWrapper(), nullptr);
    EXPECT_EQ(Haptics::CurrentWrapper(), init->CurrentWrapper());
    EXPECT_NE(dynamic_cast<HapticsNullWrapper*>(Haptics::CurrentWrapper()), nullptr);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
    // Switched on first, since a trigger is dropped while haptics are off and would prove nothing
    // about the null wrapper.
    Haptics::SetActive(true);
    Haptics::Trigger(HapticPreset::HeavyImpact);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

TEST_F(HapticsInitializerTest, WithTheBridgeTheAndroidWrapperIsInstalledAndPrepared) {
    auto fake = FakeAndroidRuntime::Install(30);
    Place();
    RunFrames(1);
    auto* android = dynamic_cast<HapticsAndroidWrapper*>(Haptics::CurrentWrapper());
    ASSERT_NE(android, nullptr);
    EXPECT_TRUE(android->isActivityInitialized);
    EXPECT_TRUE(android->isVibroInitialized);
    // An exact list: preparation looks up the vibrator once and vibrates nothing.
    EXPECT_THAT(fake->MethodTexts(), ElementsAre("activity.getSystemService(\"vibrator\")"));
}

TEST_F(HapticsInitializerTest, APreparationFailureIsLoggedAndRetriedByTheNextRequest) {
    auto fake = FakeAndroidRuntime::Install(30);
    fake->SetObjectResult(FakeAndroidRuntime::ACTIVITY, "getSystemService", "");
    Place();
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "Cannot getSystemService vibrator"));
    // From here the lookup yields the vibrator, so the next request can succeed where the first
    // frame failed.
    fake->SetObjectResult(FakeAndroidRuntime::ACTIVITY, "getSystemService", FakeAndroidRuntime::VIBRATOR);
    Haptics::SetActive(true);
    // Cleared after switching on, so the list below holds only what the trigger itself causes.
    fake->ClearCalls();
    Haptics::Trigger(HapticPreset::Rigid);
    // The lookup comes first, which shows that the trigger repeated the failed preparation before
    // building its one-shot effect of 30 ms at full amplitude 255.
    EXPECT_THAT(fake->MethodTexts(),
                ElementsAre("activity.getSystemService(\"vibrator\")",
                            "android.os.VibrationEffect.createOneShot(long 30, int 255)", "vibrator.vibrate(effect)"));
}

TEST_F(HapticsInitializerTest, DrivesTheCurveOnRealTime) {
    Place();
    RunFrames(1);
    auto recorder = RecordingHaptics::Install();  // in place of the installed wrapper
    Haptics::SetActive(true);
    auto* curve = MakeAsset<VostrelHaptics::Scriptables::HapticCurve>("curve");
    curve->Duration = 1.0f;
    // Game time runs at a tenth of real time. After 34 frames of 0.03 s a scaled clock would stand
    // at 0.102 s and the curve would still be playing, whereas real time has passed its 1 s
    // duration. After 33 frames it is 0.99 s, just short of the end.
    Engine::Time::SetScale(0.1f);
    Haptics::PlayCurve(curve);
    RunFrames(33, 0.03f);
    EXPECT_TRUE(HapticCurvePlayer::IsPlaying());
    RunFrames(1, 0.03f);  // tick 34: 1.02 s of real time
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
    // The end of the curve must also silence the vibration, with no call after the stop.
    EXPECT_EQ(recorder->Calls().back(), "StopContinuous");
}

TEST_F(HapticsInitializerTest, FocusLossPausesAndFocusGainWhileSwitchedOffResumesNothing) {
    Place();
    RunFrames(1);
    auto recorder = RecordingHaptics::Install();  // in place of the installed wrapper
    // Haptics were never switched on here. A pause passes to the wrapper even then, but a resume
    // is held back, so the two focus changes leave a single call.
    App().SetFocus(false);
    App().SetFocus(true);
    EXPECT_THAT(recorder->Calls(), ElementsAre("PauseContinuous"));
}

// What runs before the focus loss (and what happens while the game has no
// focus) decides whether focus gain resumes the continuous vibration.
struct FocusCase {
    const char* Name;
    // Plain function pointers, so the lambdas can capture nothing and reach the app through the
    // fixture argument. That is why the fixture makes App, MakeAsset and RunFrames public.
    void (*Before)(HapticsInitializerTest&);
    void (*WhileUnfocused)(HapticsInitializerTest&);
    // True when regaining focus must end in a ResumeContinuous call.
    bool Resumes;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const FocusCase& c, std::ostream* os) { *os << c.Name; }

// Adds the parameter through WithParamInterface because the fixture already brings the test base
// class; TestWithParam would bring in a second one.
class FocusResumes : public HapticsInitializerTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusResumes, OnlyWhatWasStillPlaying) {
    Place();
    RunFrames(1);
    auto recorder = RecordingHaptics::Install();  // in place of the installed wrapper
    Haptics::SetActive(true);
    GetParam().Before(*this);
    App().SetFocus(false);
    GetParam().WhileUnfocused(*this);
    // Drops the calls made before and during the focus loss, so that only the reaction to
    // regaining focus is judged.
    recorder->Clear();
    App().SetFocus(true);
    // The emptiness check must come first, as back() on an empty vector is undefined.
    // NothingPlayed is a case where no call may have been recorded.
    const bool resumed = !recorder->Calls().empty() && recorder->Calls().back() == "ResumeContinuous";
    EXPECT_EQ(resumed, GetParam().Resumes);
    // The flag has to agree with the calls: set after a resume or while a curve is still running,
    // otherwise clear.
    EXPECT_EQ(Haptics::IsPlayingContinuous(), GetParam().Resumes || HapticCurvePlayer::IsPlaying());
}

// Each row gives the name, the steps before the focus loss, the steps without focus and the
// expected resume. Frames can also run without focus: a 5 s curve is still going after three of
// them and resumes, while a 0.1 s curve is expected to be over after ten and must stay silent.
const FocusCase FOCUS_CASES[] = {
    {"NothingPlayed", [](HapticsInitializerTest&) {}, [](HapticsInitializerTest&) {}, false},
    {"ContinuousPlaying", [](HapticsInitializerTest&) { Haptics::PlayContinuous(0.5f, 1.0f); },
     [](HapticsInitializerTest&) {}, true},
    {"ContinuousStopped",
     [](HapticsInitializerTest&) {
         Haptics::PlayContinuous(0.5f, 1.0f);
         Haptics::StopContinuous();
     },
     [](HapticsInitializerTest&) {}, false},
    {"StoppedWhileUnfocused", [](HapticsInitializerTest&) { Haptics::PlayContinuous(0.5f, 1.0f); },
     [](HapticsInitializerTest&) { Haptics::StopContinuous(); }, false},
    {"PausedTwice", [](HapticsInitializerTest&) { Haptics::PlayContinuous(0.5f, 1.0f); },
     [](HapticsInitializerTest& t) {
         // The test has already taken focus away once. This gain resumes the vibration and the
         // following loss pauses it again, so the final gain must still find something to resume.
         t.App().SetFocus(true);
         t.App().SetFocus(false);
     },
     true},
    {"CurveRunning", [](HapticsInitializerTest& t) { Haptics::PlayCurve(MakeFlatCurve(t, 5.0f)); },
     [](HapticsInitializerTest& t) { t.RunFrames(3); }, true},
    {"CurveEnded",
     [](HapticsInitializerTest& t) {
         Haptics::PlayCurve(MakeFlatCurve(t, 0.1f));
         t.RunFrames(10);
     },
     [](HapticsInitializerTest&) {}, false},
    {"CurveEndedWhileUnfocused", [](HapticsInitializerTest& t) { Haptics::PlayCurve(MakeFlatCurve(t, 0.1f)); },
     [](HapticsInitializerTest& t) { t.RunFrames(10); }, false},
    {"SwitchedOffWhileUnfocused", [](HapticsInitializerTest&) { Haptics::PlayContinuous(0.5f, 1.0f); },
     [](HapticsInitializerTest&) {
         // Switching off discards the paused vibration. Switching on again before focus returns
         // must not bring it back.
         Haptics::SetActive(false);
         Haptics::SetActive(true);
     },
     false},
};

// The generator turns the case name into the test name suffix, so names must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FocusResumes, ::testing::ValuesIn(FOCUS_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

// On the phone: an ended curve must not come back as an endless buzz.
TEST_F(HapticsInitializerTest, AnEndedCurveStaysOffOnThePhoneAfterAFocusChange) {
    auto fake = FakeAndroidRuntime::Install(30);
    Place();
    RunFrames(1);
    Haptics::SetActive(true);
    auto* curve = MakeAsset<VostrelHaptics::Scriptables::HapticCurve>("curve");
    curve->Duration = 0.1f;
    curve->Intensity = Engine::Curve::Constant(0, 1, 0.8f);
    curve->Sharpness = Engine::Curve::Constant(0, 1, 1.0f);
    fake->ClearCalls();
    Haptics::PlayCurve(curve);
    // Intensity 0.8 becomes amplitude 0.8 * 255 = 204. The final 0 is the repeat index, which
    // makes Android loop the waveform from its start until it is cancelled, so ending the curve
    // needs an explicit cancel.
    EXPECT_THAT(fake->MethodTexts(), ::testing::Contains("android.os.VibrationEffect.createWaveform(long[] {25500}, "
                                                         "int[] {204}, int 0)"));
    RunFrames(10);
    ASSERT_FALSE(HapticCurvePlayer::IsPlaying());
    App().SetFocus(false);
    App().SetFocus(true);
    // Further frames give a wrongly resumed vibration the chance to show up as a call after the
    // cancel.
    RunFrames(5);
    const std::vector<std::string> calls = fake->MethodTexts();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back(), "vibrator.cancel()");
}

TEST_F(HapticsInitializerTest, UpdateHapticsOnAppliesTheSetting) {
    HapticsInitializer* init = Place();
    // With no setting assigned the call logs an error and leaves haptics off instead of failing.
    init->UpdateHapticsOn();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "HapticsInitializer has no IsHapticsOn value"));
    EXPECT_FALSE(Haptics::IsActive());
    auto* setting = MakeAsset<BoolRef>("IsHapticsOn");
    init->IsHapticsOn = setting;
    setting->SetValue(true);
    init->UpdateHapticsOn();
    EXPECT_TRUE(Haptics::IsActive());
    setting->SetValue(false);
    init->UpdateHapticsOn();
    EXPECT_FALSE(Haptics::IsActive());
}

TEST_F(HapticsInitializerTest, OneInstanceSurvivesSceneLoads) {
    // Used for both scenes, so the second load brings a competing initializer.
    auto builder = [](Engine::Scene& s) { s.CreateObject("haptics")->AddComponent<HapticsInitializer>(); };
    LoadScene(builder, 0);
    RunFrames(1);
    HapticsInitializer* first = HapticsInitializer::Instance();
    ASSERT_NE(first, nullptr);
    App().RegisterScene(1, "Other", builder);
    App().LoadScene(1);
    RunFrames(2);
    EXPECT_EQ(HapticsInitializer::Instance(), first);
    EXPECT_EQ(App().FindAll<HapticsInitializer>().size(), 1u);
}

namespace {
// A settings switch as scene data wires it: a response list run on each toggle.
struct HapticsSwitch : Engine::Component {
    // Holds the callbacks that Invoke runs, standing in for a click on the switch.
    Engine::ResponseList OnToggled;
};
}  // namespace

TEST_F(HapticsInitializerTest, TheSwitchOfALaterSceneActsOnTheHapticsState) {
    auto* setting = MakeAsset<BoolRef>("IsHapticsOn");
    // Captured by reference and assigned anew by each scene build, so after the second load it
    // points to the switch of the later scene.
    HapticsSwitch* sw = nullptr;
    // Both scenes carry their own initializer and a haptics switch, as the garage does.
    auto scene = [&sw, setting](Engine::Scene& s) {
        s.CreateObject("haptics")->AddComponent<HapticsInitializer>()->IsHapticsOn = setting;
        sw = s.CreateObject("haptics switch")->AddComponent<HapticsSwitch>();
        // The response calls a static function and captures only the setting. It holds no pointer
        // to the initializer of its own scene, which is gone once the first one has prevailed.
        sw->OnToggled.AddStatic([setting] { HapticsInitializer::ApplyHapticsSetting(setting); });
    };
    LoadScene(scene, 0);
    RunFrames(1);
    HapticsInitializer* registered = HapticsInitializer::Instance();
    Core::IHapticsWrapper* wrapper = Haptics::CurrentWrapper();
    ASSERT_NE(wrapper, nullptr);
    App().RegisterScene(1, "Garage", scene);
    App().LoadSceneNow(1);
    RunFrames(2);
    // Asserted before toggling: the rest only means something if the later initializer is gone and
    // the first is still registered.
    ASSERT_EQ(App().FindAll<HapticsInitializer>().size(), 1u);
    ASSERT_EQ(HapticsInitializer::Instance(), registered);
    EXPECT_EQ(Haptics::CurrentWrapper(), wrapper);  // the later one installed nothing

    // Neighbouring values differ, so from the second pass on a toggle without effect would fail.
    for (bool on : {true, false, true}) {
        SCOPED_TRACE(on);
        setting->SetValue(on);
        sw->OnToggled.Invoke();
        EXPECT_EQ(Haptics::IsActive(), on);
    }
    // A null setting is logged and changes nothing, so haptics stay on as the last pass left them.
    HapticsInitializer::ApplyHapticsSetting(nullptr);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "HapticsInitializer has no IsHapticsOn value"));
    EXPECT_TRUE(Haptics::IsActive());
}
