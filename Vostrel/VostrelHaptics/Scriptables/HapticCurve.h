#pragma once
#include "Engine/Core/Asset.h"
#include "Engine/Math/Curve.h"

namespace VostrelHaptics::Scriptables {

// Intensity and sharpness over a run of Duration seconds, both curves over
// normalised time 0..1.
class HapticCurve : public Engine::Asset {
public:
    float Duration = 0.0f;
    Engine::Curve Intensity;
    Engine::Curve Sharpness;

    // Plays this curve through the facade.
    void Trigger();
};

}  // namespace VostrelHaptics::Scriptables
