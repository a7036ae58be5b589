#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Services/AndroidBridge.h"
#include "Vostrel/VostrelHaptics/Scripts/Core/IHapticsWrapper.h"

namespace Vostrel::VostrelHaptics::Plugins::Android {

// Vibration through the Android vibrator service, reached over the engine's
// Android bridge. Every failure of the platform or of the set-up is thrown
// (Engine::AndroidBridgeError); the facade logs it.
//
// Forms by API level: from 26 on, one-shots and waveforms are sent as
// vibration effects (waveforms with their amplitudes); below 26 the older
// vibrate(duration) and vibrate(timings, repeat) forms are used, and
// "android.os.VibrationEffect" is not looked up at all.
//
// Sanitising: one-shot durations and the continuous timing are at least 1 ms,
// waveform timings at least 0; one-shot amplitudes are clamped to 1..255 and
// waveform amplitudes to 0..255, the amplitude list being cut or padded (with
// 255) to one per timing. A continuous request whose sharpness is not a
// positive finite number is skipped (its parameters are still kept), as is a
// waveform without timings.
class HapticsAndroidWrapper : public ::VostrelHaptics::Scripts::Core::IHapticsWrapper {
public:
    static constexpr const char* VIBRATION_EFFECT_CLASS = "android.os.VibrationEffect";
    static constexpr const char* BUILD_VERSION_CLASS = "android.os.Build$VERSION";
    // From this level on the effect class is looked up and one-shots are sent as effects.
    static constexpr int EFFECT_API_LEVEL = 26;
    // From this level on waveforms (and the continuous vibration) are sent as
    // effects with their amplitudes; the platform offers that form from 26 on.
    static constexpr int WAVEFORM_EFFECT_API_LEVEL = 26;
    static_assert(WAVEFORM_EFFECT_API_LEVEL >= EFFECT_API_LEVEL, "waveform effects need the effect class");

    void PlayPreset(::VostrelHaptics::Scripts::HapticPreset preset) override;
    void StopContinuous() override;
    void PauseContinuous() override;
    void ResumeContinuous() override;
    void PlayContinuous(float intensity, float sharpness) override;
    void UpdateContinuous(float intensityMult, float sharpnessAdd) override;
    void CreateEngine() override;

    // The same set-up as CreateEngine.
    void Initialize();
    void AndroidOneShotVibration(std::int64_t milliseconds, std::int32_t amplitude);
    // repeat: index to repeat from, -1 to play once. Empty amplitudes send the
    // timings alone (alternating off and on spans, off first).
    void AndroidWaveformVibration(const std::vector<std::int64_t>& millisecondsPattern,
                                  const std::vector<std::int32_t>& amplitudesPattern, std::int32_t repeat);
    void StopVibration();
    bool HasVibrator();
    bool HasAmplitudeControl();

    // The platform's API level, read anew on every call.
    static int GetApiLevel();

    void InitMainActivity();
    // Obtains the vibrator service, then (from API level 26) the effect class.
    void InitVibration();

    float CurrentIntensity() const { return _currentIntensity; }
    float CurrentSharpness() const { return _currentSharpness; }

    Engine::AndroidClass playerActivityClass;
    Engine::AndroidClass vibrationEffect;
    Engine::AndroidObject currentActivity;
    Engine::AndroidObject androidVibrator;
    bool isActivityInitialized = false;
    bool isVibroInitialized = false;

private:
    void InitVibration(int apiLevel);
    // Sends an already initialised waveform request.
    void SendWaveform(int apiLevel, std::vector<std::int64_t> timings, std::vector<std::int32_t> amplitudes,
                      std::int32_t repeat);
    void EnsureVibrator();

    float _currentIntensity = 0.0f;
    float _currentSharpness = 0.0f;
};

}  // namespace Vostrel::VostrelHaptics::Plugins::Android
