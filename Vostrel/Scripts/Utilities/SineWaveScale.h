#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"

namespace Vostrel::Scripts::Utilities {

// An endless, slightly randomised breathing of its object's scale: down to
// the low scale, up to the high scale, again. With a ScaleFromZero on the
// object it starts after every completed grow; without one, at creation.
// Disabling ends it (and every other tween on the object's transform);
// enabling again does not restart it.
class SineWaveScale : public Engine::Component {
public:
    SineWaveScale() = default;
    ~SineWaveScale() override = default;

    float ScaleTime = 1.0f;
    float RandomSpeedFactor = 0.0f;
    float ScaleFactor = 0.1f;
    float RandomScaleFactor = 0.0f;

    Engine::Vector3 initialScale;
    float randDuration = 1.0f;

protected:
    void OnCreate() override;
    void OnDisable() override;

private:
    void StartScaling();
    void Cycle();
};

}  // namespace Vostrel::Scripts::Utilities
