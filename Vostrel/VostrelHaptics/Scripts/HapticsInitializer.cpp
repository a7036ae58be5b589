/*
 * Picks the wrapper on the first frame, shares it with the facade and then prepares the device.
 * Later frames advance a running curve, while focus changes pause or resume the continuous
 * vibration. The setting travels separately through ApplyHapticsSetting to the facade's switch,
 * which starts off, so installing a wrapper does not by itself let requests through.
 */
#include "Vostrel/VostrelHaptics/Scripts/HapticsInitializer.h"

#include <exception>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Services/AndroidBridge.h"
#include "Vostrel/VostrelHaptics/Plugins/Android/HapticsAndroidWrapper.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticCurvePlayer.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticsNullWrapper.h"

namespace VostrelHaptics::Scripts {
namespace {

constexpr const char* NO_SETTING = "HapticsInitializer has no IsHapticsOn value";

}  // namespace

void HapticsInitializer::OnFirstFrame() {
    if (Engine::AndroidBridge::IsAvailable()) {
        _currentWrapper = std::make_shared<::Vostrel::VostrelHaptics::Plugins::Android::HapticsAndroidWrapper>();
    } else {
        _currentWrapper = std::make_shared<HapticsNullWrapper>();
    }
    // Installing comes before CreateEngine, so when the set-up throws a standard exception the
    // facade still holds this wrapper for later requests.
    Haptics::SetCurrentWrapper(_currentWrapper);
    try {
        _currentWrapper->CreateEngine();
    } catch (const std::exception& e) {
        // The wrapper retries its set-up on the next request.
        Engine::Log::Error(e.what(), this);
    }
}

void HapticsInitializer::OnFrame() {
    if (HapticCurvePlayer::IsPlaying()) HapticCurvePlayer::TickTimer(Engine::Time::RealDelta());
}

void HapticsInitializer::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        // Only what the focus loss paused comes back: a vibration stopped or
        // a curve ended in the meantime stays off.
        if (Haptics::IsPausedContinuous()) Haptics::ResumeContinuous();
    } else {
        // Called even when nothing is playing; the paused flag then stays false and the next focus
        // gain resumes nothing.
        Haptics::PauseContinuous();
    }
}

void HapticsInitializer::UpdateHapticsOn() {
    const Vostrel::Scripts::ReferenceValue::BoolRef* setting = IsHapticsOn.Get();
    if (!setting) {
        // Tested here as well as in ApplyHapticsSetting because only this method has an instance
        // to attach to the error.
        Engine::Log::Error(NO_SETTING, this);
        return;
    }
    ApplyHapticsSetting(setting);
}

void HapticsInitializer::ApplyHapticsSetting(const Vostrel::Scripts::ReferenceValue::BoolRef* isHapticsOn) {
    if (!isHapticsOn) {
        Engine::Log::Error(NO_SETTING);
        return;
    }
    // A false value also stops a running continuous vibration, through SetActive.
    Haptics::SetActive(isHapticsOn->Value());
}

}  // namespace VostrelHaptics::Scripts
