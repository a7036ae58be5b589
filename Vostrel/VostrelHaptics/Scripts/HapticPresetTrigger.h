#pragma once
#include "Engine/Core/Component.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticPreset.h"

namespace VostrelHaptics::Scripts {

// Plays its preset when scene data calls Trigger().
class HapticPresetTrigger : public Engine::Component {
public:
    HapticPreset Preset = HapticPreset::LightImpact;

    void Trigger();
};

}  // namespace VostrelHaptics::Scripts
