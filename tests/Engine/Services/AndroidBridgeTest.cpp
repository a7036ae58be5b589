// The Android bridge over the recording fake runtime.
#include "Engine/Services/AndroidBridge.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Support/AppFixture.h"
#include "Support/FakeAndroidRuntime.h"

using namespace Engine;
using TestSupport::FakeAndroidRuntime;
using ::testing::ElementsAre;

namespace {

class AndroidBridgeTest : public TestSupport::AppFixture {};

}  // namespace

// No fake runtime is installed here, so the bridge has nothing to talk to. A lookup then throws; a
// null handle is kept for the case where a runtime is present but lacks the class.
TEST_F(AndroidBridgeTest, AbsentOnDesktop) {
    EXPECT_FALSE(AndroidBridge::IsAvailable());
    EXPECT_THROW(AndroidBridge::FindClass("android.os.Build$VERSION"), AndroidBridgeError);
}

TEST_F(AndroidBridgeTest, ReadsStaticFieldsAndReleasesEveryHandle) {
    // The argument is the SDK level the fake reports, read back below through SDK_INT.
    auto fake = FakeAndroidRuntime::Install(29);
    ASSERT_TRUE(AndroidBridge::IsAvailable());
    {
        // The handles live in an inner block so that their destructors run before the count of
        // live references is checked against zero.
        AndroidClass player = AndroidBridge::FindClass(AndroidBridge::PLAYER_ACTIVITY_CLASS);
        ASSERT_TRUE(player);
        EXPECT_EQ(player.ClassName(), AndroidBridge::PLAYER_ACTIVITY_CLASS);
        AndroidObject activity = player.GetStaticObject("currentActivity");
        EXPECT_TRUE(activity);
        AndroidClass version = AndroidBridge::FindClass("android.os.Build$VERSION");
        EXPECT_EQ(version.GetStaticInt("SDK_INT"), 29);
        // One reference each for player, activity and version. Reading an int field adds none.
        EXPECT_EQ(fake->LiveRefs(), 3);
    }
    EXPECT_EQ(fake->LiveRefs(), 0);
    EXPECT_EQ(fake->BadRefUses(), 0);
    const std::string player = AndroidBridge::PLAYER_ACTIVITY_CLASS;
    // Handles are destroyed in reverse order of declaration, so the releases run version,
    // activity, player. The SDK_INT read has no release of its own because it returned a plain
    // value.
    EXPECT_THAT(fake->Texts(),
                ElementsAre("find " + player, "get " + player + ".currentActivity", "find android.os.Build$VERSION",
                            "get android.os.Build$VERSION.SDK_INT", "release android.os.Build$VERSION",
                            "release activity", "release " + player));
}

TEST_F(AndroidBridgeTest, CallsCarryTypedArguments) {
    auto fake = FakeAndroidRuntime::Install();
    AndroidClass player = AndroidBridge::FindClass(AndroidBridge::PLAYER_ACTIVITY_CLASS);
    AndroidObject activity = player.GetStaticObject("currentActivity");
    AndroidObject vibrator = activity.CallObject("getSystemService", {AndroidArg::String("vibrator")});
    AndroidClass effects = AndroidBridge::FindClass("android.os.VibrationEffect");
    // Each argument carries its Java type, because long[] and int[] hold similar numbers but are
    // distinct types in a method signature. The recorded text below shows the type next to the
    // value, so a mix-up of the two arrays would fail the test.
    AndroidObject effect = effects.CallStaticObject(
        "createWaveform", {AndroidArg::LongArray({30, 140}), AndroidArg::IntArray({20, 75}), AndroidArg::Int(-1)});
    vibrator.Call("vibrate", {AndroidArg::Object(effect)});
    vibrator.Call("vibrate", {AndroidArg::Long(90)});
    EXPECT_TRUE(vibrator.CallBool("hasVibrator"));
    // The bool result is keyed by class and method. hasVibrator above answers true without any
    // setup, so false has to be set to prove that the result really comes through.
    fake->SetBoolResult("android.os.VibrationEffect", "isSupported", false);
    EXPECT_FALSE(effects.CallStaticBool("isSupported"));
    effects.CallStatic("warmUp");
    EXPECT_THAT(fake->MethodTexts(),
                ElementsAre("activity.getSystemService(\"vibrator\")",
                            "android.os.VibrationEffect.createWaveform(long[] {30, 140}, int[] {20, 75}, int -1)",
                            "vibrator.vibrate(effect)", "vibrator.vibrate(long 90)", "vibrator.hasVibrator()",
                            "android.os.VibrationEffect.isSupported()", "android.os.VibrationEffect.warmUp()"));
    const auto& calls = fake->Calls();
    // Counted from the end: createWaveform is followed by two vibrate calls, hasVibrator,
    // isSupported and warmUp, which puts it sixth from last. A bridge call added after it in this
    // test shifts the index.
    const auto& waveform = calls[calls.size() - 6];
    // Fatal on purpose, since the lines below index into the arguments.
    ASSERT_EQ(waveform.Args.size(), 3u);
    EXPECT_EQ(waveform.Args[0].GetKind(), AndroidArg::Kind::LongArray);
    EXPECT_EQ(waveform.Args[1].GetKind(), AndroidArg::Kind::IntArray);
    EXPECT_EQ(waveform.Args[2].AsInt(), -1);
}

TEST_F(AndroidBridgeTest, MissingClassesAndAbsentResultsGiveNullHandles) {
    auto fake = FakeAndroidRuntime::Install();
    fake->RemoveClass("android.os.VibrationEffect");
    // A class that the runtime does not have gives a handle that tests false, without an
    // exception, so callers can probe for optional classes.
    EXPECT_FALSE(AndroidBridge::FindClass("android.os.VibrationEffect"));
    fake->SetStaticObjectField(AndroidBridge::PLAYER_ACTIVITY_CLASS, "currentActivity", "");
    AndroidClass player = AndroidBridge::FindClass(AndroidBridge::PLAYER_ACTIVITY_CLASS);
    AndroidObject activity = player.GetStaticObject("currentActivity");
    EXPECT_TRUE(activity.IsNull());
    // Calling through a null handle throws a bridge error, and the zero count below shows that no
    // bad reference was used on the way.
    EXPECT_THROW(activity.Call("finish"), AndroidBridgeError);
    EXPECT_EQ(fake->BadRefUses(), 0);
}

TEST_F(AndroidBridgeTest, PlatformErrorsReachTheCallerAsBridgeErrors) {
    auto fake = FakeAndroidRuntime::Install();
    fake->ThrowOn("SDK_INT", "security exception");
    AndroidClass version = AndroidBridge::FindClass("android.os.Build$VERSION");
    // A try block is used because EXPECT_THROW checks only the type, and here the platform's
    // message must arrive unchanged as well.
    try {
        version.GetStaticInt("SDK_INT");
        FAIL() << "expected a bridge error";
    } catch (const AndroidBridgeError& e) {
        EXPECT_STREQ(e.what(), "security exception");
    }
    // An unknown field or method throws. It does not yield zero or a null handle, unlike a missing
    // class.
    EXPECT_THROW(version.GetStaticInt("NO_SUCH_FIELD"), AndroidBridgeError);
    EXPECT_THROW(version.CallStaticObject("noSuchMethod"), AndroidBridgeError);
}

TEST_F(AndroidBridgeTest, AssigningOverAHandleReleasesWhatItHeld) {
    auto fake = FakeAndroidRuntime::Install();
    AndroidClass held = AndroidBridge::FindClass("android.os.VibrationEffect");
    // The right side is looked up before the old handle is overwritten, so two references exist
    // for a moment. The assignment must release the first, which leaves one.
    held = AndroidBridge::FindClass("android.os.VibrationEffect");
    EXPECT_EQ(fake->LiveRefs(), 1);
    // A move hands the reference over without taking a new one, so the count stays at 1.
    AndroidClass moved = std::move(held);
    EXPECT_TRUE(held.IsNull());  // NOLINT: a moved-from handle is null by contract
    EXPECT_EQ(fake->LiveRefs(), 1);
    moved.Reset();
    // The second Reset finds an empty handle and must not release again.
    moved.Reset();
    EXPECT_EQ(fake->LiveRefs(), 0);
    EXPECT_EQ(fake->BadRefUses(), 0);
}

TEST_F(AndroidBridgeTest, TheRuntimeBelongsToOneApplication) {
    FakeAndroidRuntime::Install();
    // The fake was installed for the application that ends here, so the new one starts without a
    // runtime.
    RestartApp();
    EXPECT_FALSE(AndroidBridge::IsAvailable());
}
