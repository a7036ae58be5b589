#pragma once
#include "Vostrel/VostrelHaptics/Scripts/HapticPreset.h"

namespace VostrelHaptics::Scripts::Core {

// One device family's vibration back end. The facade (Haptics) is its only caller.
class IHapticsWrapper {
public:
    virtual ~IHapticsWrapper() = default;

    // Plays one preset once.
    virtual void PlayPreset(HapticPreset preset) = 0;
    // Ends the continuous vibration.
    virtual void StopContinuous() = 0;
    // Ends the continuous vibration, keeping its parameters for ResumeContinuous.
    virtual void PauseContinuous() = 0;
    // Starts the continuous vibration again with the kept parameters.
    virtual void ResumeContinuous() = 0;
    // Starts a continuous vibration; both values become the kept parameters.
    virtual void PlayContinuous(float intensity, float sharpness) = 0;
    // Changes the running continuous vibration: kept intensity times
    // intensityMult, kept sharpness plus sharpnessAdd.
    virtual void UpdateContinuous(float intensityMult, float sharpnessAdd) = 0;
    // Prepares the device; called once, right after the wrapper is installed.
    virtual void CreateEngine() = 0;
};

}  // namespace VostrelHaptics::Scripts::Core
