/*
 * Turns haptic requests into calls on the Android vibrator service. Each play request makes sure
 * the activity is held, reads the API level, fetches the vibrator again and then picks the effect
 * form or the older form; presets and continuous vibration end in the same one-shot and waveform
 * paths. Stopping and the capability queries reuse a vibrator already held. The last continuous
 * intensity and sharpness are kept between calls, and updating and resuming start from them.
 */
#include "Vostrel/VostrelHaptics/Plugins/Android/HapticsAndroidWrapper.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "Engine/Core/Log.h"
#include "Engine/Math/MathUtil.h"
#include "Vostrel/VostrelHaptics/Plugins/Android/AndroidHapticPresets.h"

namespace Vostrel::VostrelHaptics::Plugins::Android {
namespace {

using ::VostrelHaptics::Scripts::HapticPreset;
using Engine::AndroidArg;
using Engine::AndroidBridgeError;

constexpr std::int32_t MAX_AMPLITUDE = 255;

template <class T, std::size_t N>
std::vector<T> ToVector(const std::array<T, N>& a) {
    return std::vector<T>(a.begin(), a.end());
}

}  // namespace

// ---------------------------------------------------------------- set-up

void HapticsAndroidWrapper::InitMainActivity() {
    // Both handles are tested because the class is stored before the activity is read: if that
    // read fails, the next call starts again instead of going on without an activity. Once both
    // are held, they are not fetched again.
    if (playerActivityClass && currentActivity) return;
    playerActivityClass = Engine::AndroidBridge::FindClass(Engine::AndroidBridge::PLAYER_ACTIVITY_CLASS);
    if (!playerActivityClass) {
        throw AndroidBridgeError(std::string("Cannot find the engine's player class '") +
                                 Engine::AndroidBridge::PLAYER_ACTIVITY_CLASS + "'");
    }
    currentActivity = playerActivityClass.GetStaticObject("currentActivity");
    if (!currentActivity) throw AndroidBridgeError("Cannot read 'currentActivity' of the engine's player class");
    isActivityInitialized = true;
}

void HapticsAndroidWrapper::InitVibration() { InitVibration(GetApiLevel()); }

// Needs currentActivity, so InitMainActivity has to run first. The level is a parameter so that a
// play request reads it once and uses the same number for the set-up and for choosing the form.
void HapticsAndroidWrapper::InitVibration(int apiLevel) {
    androidVibrator = currentActivity.CallObject("getSystemService", {AndroidArg::String("vibrator")});
    if (!androidVibrator) throw AndroidBridgeError("Cannot getSystemService vibrator");
    isVibroInitialized = true;
    if (apiLevel < EFFECT_API_LEVEL) {
        // Older platforms have no effect class; they take the older forms.
        vibrationEffect.Reset();
        return;
    }
    vibrationEffect = Engine::AndroidBridge::FindClass(VIBRATION_EFFECT_CLASS);
    if (!vibrationEffect) {
        throw AndroidBridgeError(
            "Cannot find 'android.os.VibrationEffect' class, please check your AndroidManifest for uses - permission "
            "android: name = 'android.permission.VIBRATE'");
    }
}

void HapticsAndroidWrapper::Initialize() {
    InitMainActivity();
    InitVibration();
}

void HapticsAndroidWrapper::CreateEngine() { Initialize(); }

void HapticsAndroidWrapper::EnsureVibrator() {
    // Only the vibrator is tested, since cancelling and the two queries do not use the effect
    // class.
    if (androidVibrator) return;
    InitMainActivity();
    InitVibration();
}

int HapticsAndroidWrapper::GetApiLevel() {
    // The class handle is released on the way out, also when the read throws.
    Engine::AndroidClass version = Engine::AndroidBridge::FindClass(BUILD_VERSION_CLASS);
    if (!version) throw AndroidBridgeError("Cannot find 'android.os.Build$VERSION' class");
    return version.GetStaticInt("SDK_INT");
}

// ---------------------------------------------------------------- requests

void HapticsAndroidWrapper::PlayPreset(HapticPreset preset) {
    using P = AndroidHapticPresets;
    // Impacts, soft and rigid are single pulses with one amplitude; success, warning and failure
    // are waveforms played once.
    switch (preset) {
        case HapticPreset::LightImpact: AndroidOneShotVibration(P::lightImpactDuration, P::lightImpactAmplitude); break;
        case HapticPreset::MediumImpact:
            AndroidOneShotVibration(P::mediumImpactDuration, P::mediumImpactAmplitude);
            break;
        case HapticPreset::HeavyImpact: AndroidOneShotVibration(P::heavyImpactDuration, P::heavyImpactAmplitude); break;
        case HapticPreset::Soft: AndroidOneShotVibration(P::softImpactDuration, P::softImpactAmplitude); break;
        case HapticPreset::Rigid: AndroidOneShotVibration(P::rigidImpactDuration, P::rigidImpactAmplitude); break;
        case HapticPreset::Success:
            // As an effect this runs 30 ms at 20, 140 ms at 75, then both again, 340 ms in all.
            // Below API level 26 the same timings mean wait 30, buzz 140, wait 30, buzz 140, and
            // the amplitudes are not sent.
            AndroidWaveformVibration(ToVector(P::successPatternDuration), ToVector(P::successPatternAmplitude), -1);
            break;
        case HapticPreset::Warning:
            AndroidWaveformVibration(ToVector(P::warningPatternDuration), ToVector(P::warningPatternAmplitude), -1);
            break;
        case HapticPreset::Failure:
            AndroidWaveformVibration(ToVector(P::failurePatternDuration), ToVector(P::failurePatternAmplitude), -1);
            break;
        default: break;  // not a preset: nothing to play
    }
}

void HapticsAndroidWrapper::AndroidOneShotVibration(std::int64_t milliseconds, std::int32_t amplitude) {
    InitMainActivity();
    const int apiLevel = GetApiLevel();
    InitVibration(apiLevel);
    // The platform rejects a one-shot of zero or negative length, so 0 becomes 1 ms.
    const std::int64_t duration = std::max<std::int64_t>(milliseconds, 1);
    if (apiLevel >= EFFECT_API_LEVEL) {
        // The lower bound is 1 because a one-shot effect does not accept 0. The platform's -1 for
        // "default amplitude" is also raised to 1, the weakest pulse, and so cannot be requested
        // here.
        const std::int32_t amp = std::clamp<std::int32_t>(amplitude, 1, MAX_AMPLITUDE);
        Engine::AndroidObject effect =
            vibrationEffect.CallStaticObject("createOneShot", {AndroidArg::Long(duration), AndroidArg::Int(amp)});
        if (!effect) throw AndroidBridgeError("Cannot create a one-shot vibration effect");
        androidVibrator.Call("vibrate", {AndroidArg::Object(effect)});
    } else {
        // The older form has no amplitude argument, so a light and a heavy impact differ only in
        // length here: 40 ms against 90 ms.
        androidVibrator.Call("vibrate", {AndroidArg::Long(duration)});
    }
}

void HapticsAndroidWrapper::AndroidWaveformVibration(const std::vector<std::int64_t>& millisecondsPattern,
                                                     const std::vector<std::int32_t>& amplitudesPattern,
                                                     std::int32_t repeat) {
    InitMainActivity();
    const int apiLevel = GetApiLevel();
    InitVibration(apiLevel);
    SendWaveform(apiLevel, millisecondsPattern, amplitudesPattern, repeat);
}

// Takes both lists by value, so they can be clamped, resized and moved into the bridge arguments
// without touching the caller's patterns. The vibrator, and from the effect level on the effect
// class, must be set up already.
void HapticsAndroidWrapper::SendWaveform(int apiLevel, std::vector<std::int64_t> timings,
                                         std::vector<std::int32_t> amplitudes, std::int32_t repeat) {
    // Returns without cancelling, so a vibration that is already running goes on.
    if (timings.empty()) {
        Engine::Log::Warning("Waveform vibration skipped: it has no timings");
        return;
    }
    // The platform refuses negative timings; zero is allowed and is needed for the leading off
    // span of the older continuous form.
    for (std::int64_t& t : timings) t = std::max<std::int64_t>(t, 0);
    if (apiLevel < WAVEFORM_EFFECT_API_LEVEL) {
        androidVibrator.Call("vibrate", {AndroidArg::LongArray(std::move(timings)), AndroidArg::Int(repeat)});
        return;
    }
    Engine::AndroidObject effect;
    if (amplitudes.empty()) {
        effect = vibrationEffect.CallStaticObject("createWaveform",
                                                  {AndroidArg::LongArray(std::move(timings)), AndroidArg::Int(repeat)});
    } else {
        // The platform needs one amplitude per timing: with four timings, {20, 75} becomes {20,
        // 75, 255, 255}, and a list of six keeps its first four. This has to happen before timings
        // is moved from below.
        amplitudes.resize(timings.size(), MAX_AMPLITUDE);
        // Unlike a one-shot, a waveform may contain 0, which is a silent span.
        for (std::int32_t& a : amplitudes) a = std::clamp<std::int32_t>(a, 0, MAX_AMPLITUDE);
        effect = vibrationEffect.CallStaticObject(
            "createWaveform", {AndroidArg::LongArray(std::move(timings)), AndroidArg::IntArray(std::move(amplitudes)),
                               AndroidArg::Int(repeat)});
    }
    if (!effect) throw AndroidBridgeError("Cannot create a waveform vibration effect");
    androidVibrator.Call("vibrate", {AndroidArg::Object(effect)});
}

void HapticsAndroidWrapper::PlayContinuous(float intensity, float sharpness) {
    // Stored unclamped and before the sharpness check, so later updates calculate from the
    // requested values even when this request plays nothing.
    _currentIntensity = intensity;
    _currentSharpness = sharpness;
    // No timing for a sharpness of 0 or less (or not a number): nothing to play.
    // A resume before anything was played lands here with the kept zeros.
    if (!(sharpness > 0.0f) || !std::isfinite(sharpness)) return;

    // A higher sharpness gives a shorter cycle: 1 gives 25500 ms and 2 gives 12750 ms.
    const float timing = 100.0f / sharpness * 255.0f;  // single precision on purpose
    // A very large sharpness brings the timing below one millisecond (51000 gives about 0.5), and
    // a waveform whose only timing is 0 is not valid.
    const std::int64_t milliseconds = std::max<std::int64_t>(Engine::Math::CheckedToInt64(timing), 1);
    const float amplitude = intensity * 255.0f;
    // Intensity 1 gives 255; intensity 2 gives 510, cut to 255.
    const std::int32_t amp = std::clamp<std::int32_t>(Engine::Math::CheckedToInt(amplitude), 0, MAX_AMPLITUDE);

    InitMainActivity();
    const int apiLevel = GetApiLevel();
    InitVibration(apiLevel);
    if (apiLevel >= WAVEFORM_EFFECT_API_LEVEL) {
        // Repeating from index 0 restarts the single span whenever it ends, so the vibration lasts
        // until it is cancelled or replaced.
        SendWaveform(apiLevel, {milliseconds}, {amp}, 0);
    } else {
        // The older form reads timings as off / on spans: a zero off span first,
        // then the buzz, repeated from the start until cancelled.
        SendWaveform(apiLevel, {0, milliseconds}, {}, 0);
    }
}

void HapticsAndroidWrapper::UpdateContinuous(float intensityMult, float sharpnessAdd) {
    // Stopping first matters when the new sharpness is not playable: PlayContinuous then returns
    // early, and the old vibration would otherwise keep repeating.
    StopVibration();
    // The results become the kept values, so updates add up: from intensity 0.8, two calls with a
    // multiplier of 0.5 give 0.4 and then 0.2.
    PlayContinuous(_currentIntensity * intensityMult, _currentSharpness + sharpnessAdd);
}

void HapticsAndroidWrapper::StopContinuous() { StopVibration(); }

void HapticsAndroidWrapper::PauseContinuous() { StopVibration(); }

// Starts the vibration over with the kept values. Stopping and pausing both leave these untouched,
// so this also plays again after StopContinuous.
void HapticsAndroidWrapper::ResumeContinuous() { PlayContinuous(_currentIntensity, _currentSharpness); }

// Cancels whatever this app has the vibrator playing, including a preset or one-shot, not just the
// continuous vibration.
void HapticsAndroidWrapper::StopVibration() {
    EnsureVibrator();
    androidVibrator.Call("cancel");
}

bool HapticsAndroidWrapper::HasVibrator() {
    EnsureVibrator();
    return androidVibrator.CallBool("hasVibrator");
}

bool HapticsAndroidWrapper::HasAmplitudeControl() {
    EnsureVibrator();
    return androidVibrator.CallBool("hasAmplitudeControl");
}

}  // namespace Vostrel::VostrelHaptics::Plugins::Android
