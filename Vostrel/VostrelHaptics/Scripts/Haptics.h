#pragma once
#include <memory>

#include "Vostrel/VostrelHaptics/Scripts/Core/IHapticsWrapper.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticPreset.h"

namespace VostrelHaptics::Scriptables {
class HapticCurve;
}

namespace VostrelHaptics::Scripts {

// The one entry point for phone vibration. All state is per application and
// starts switched off with no wrapper installed.
//
// Gated operations (Trigger, PlayContinuous, UpdateContinuous, ResumeContinuous,
// PlayCurve) do nothing while IsActive is false; StopContinuous and
// PauseContinuous always reach the wrapper. Without a wrapper the calls to it
// are skipped and IsPlayingContinuous is still updated.
//
// A vibrator must never break its caller: whatever the wrapper throws is
// logged as an error and the operation returns; a flag that the operation
// would have set after the failing call keeps its value.
//
// A pause remembers whether a continuous vibration was playing, so that the
// focus handling resumes only that one: a stop (also the end of a curve), a
// new play or a resume forgets it.
class Haptics {
public:
    static bool IsPlayingContinuous();
    static bool IsActive();
    // A continuous vibration was playing when it was paused, and has been
    // neither stopped, played nor resumed since.
    static bool IsPausedContinuous();
    static Core::IHapticsWrapper* CurrentWrapper();
    static void SetCurrentWrapper(std::shared_ptr<Core::IHapticsWrapper> wrapper);

    // Stores the switch; switching off also stops the continuous vibration.
    static void SetActive(bool flag);
    static void Trigger(HapticPreset preset);
    // Both return whether the request reached the wrapper without failing
    // (true without a wrapper; false while switched off or when it threw).
    static bool PlayContinuous(float intensity, float sharpness);
    // Handed to the wrapper unchanged as its multiplier and addend.
    static bool UpdateContinuous(float intensity, float sharpness);
    static void PauseContinuous();
    static void ResumeContinuous();
    static void StopContinuous();
    static void PlayCurve(Scriptables::HapticCurve* curve);
};

}  // namespace VostrelHaptics::Scripts
