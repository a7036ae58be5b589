#pragma once
#include "Engine/Core/Asset.h"

namespace VostrelHaptics::Scriptables {

// A continuous vibration's parameters, set in scene data.
class HapticContinuous : public Engine::Asset {
public:
    float Intensity = 0.0f;
    float Sharpness = 0.0f;

    // Starts the continuous vibration with this asset's parameters.
    void Trigger();
    // Stops the continuous vibration.
    void Stop();
};

}  // namespace VostrelHaptics::Scriptables
