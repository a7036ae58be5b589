#pragma once
#include "Vostrel/VostrelHaptics/Scripts/Core/IHapticsWrapper.h"

namespace VostrelHaptics::Scripts {

// Installed where there is no vibrator to reach (desktop, headless): every
// operation does nothing.
class HapticsNullWrapper : public Core::IHapticsWrapper {
public:
    void PlayPreset(HapticPreset) override {}
    void StopContinuous() override {}
    void PauseContinuous() override {}
    void ResumeContinuous() override {}
    void PlayContinuous(float, float) override {}
    void UpdateContinuous(float, float) override {}
    void CreateEngine() override {}
};

}  // namespace VostrelHaptics::Scripts
