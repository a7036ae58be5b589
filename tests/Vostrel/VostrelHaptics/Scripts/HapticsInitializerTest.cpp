// The persistent initializer: wrapper choice, curve ticking, focus and setting.
#include "Vostrel/VostrelHaptics/Scripts/HapticsInitializer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Application.h"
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

class HapticsInitializerTest : public TestSupport::AppFixture {
protected:
    HapticsInitializer* Place(const std::string& name = "haptics") {
        return App().CreateObject(name)->AddComponent<HapticsInitializer>();
    }
};

}  // namespace

TEST_F(HapticsInitializerTest, WithoutTheBridgeAWrapperThatDoesNothingIsInstalled) {
    HapticsInitializer* init = Place();
    EXPECT_EQ(Haptics::CurrentWrapper(), nullptr);  // before its first frame
    RunFrames(1);
    ASSERT_NE(Haptics::CurrentWrapper(), nullptr);
    EXPECT_EQ(Haptics::CurrentWrapper(), init->CurrentWrapper());
    EXPECT_NE(dynamic_cast<HapticsNullWrapper*>(Haptics::CurrentWrapper()), nullptr);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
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
    EXPECT_THAT(fake->MethodTexts(), ElementsAre("activity.getSystemService(\"vibrator\")"));
}

TEST_F(HapticsInitializerTest, APreparationFailureIsLoggedAndRetriedByTheNextRequest) {
    auto fake = FakeAndroidRuntime::Install(30);
    fake->SetObjectResult(FakeAndroidRuntime::ACTIVITY, "getSystemService", "");
    Place();
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "Cannot getSystemService vibrator"));
    fake->SetObjectResult(FakeAndroidRuntime::ACTIVITY, "getSystemService", FakeAndroidRuntime::VIBRATOR);
    Haptics::SetActive(true);
    fake->ClearCalls();
    Haptics::Trigger(HapticPreset::Rigid);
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
    Engine::Time::SetScale(0.1f);
    Haptics::PlayCurve(curve);
    RunFrames(33, 0.03f);
    EXPECT_TRUE(HapticCurvePlayer::IsPlaying());
    RunFrames(1, 0.03f);  // tick 34: 1.02 s of real time
    EXPECT_FALSE(HapticCurvePlayer::IsPlaying());
    EXPECT_EQ(recorder->Calls().back(), "StopContinuous");
}

TEST_F(HapticsInitializerTest, FocusPausesAndResumes) {
    Place();
    RunFrames(1);
    auto recorder = RecordingHaptics::Install();  // in place of the installed wrapper
    App().SetFocus(false);
    App().SetFocus(true);  // haptics off: no resume
    EXPECT_THAT(recorder->Calls(), ElementsAre("PauseContinuous"));
    recorder->Clear();
    Haptics::SetActive(true);
    recorder->Clear();
    App().SetFocus(false);
    App().SetFocus(true);  // resumes although nothing ran before
    EXPECT_THAT(recorder->Calls(), ElementsAre("PauseContinuous", "ResumeContinuous"));
    EXPECT_TRUE(Haptics::IsPlayingContinuous());
}

TEST_F(HapticsInitializerTest, UpdateHapticsOnAppliesTheSetting) {
    HapticsInitializer* init = Place();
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
