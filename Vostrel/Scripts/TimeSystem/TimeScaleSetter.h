#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::TimeSystem {

// Lets scene data change the global time scale.
class TimeScaleSetter : public Engine::Component {
public:
    static constexpr float TRANSITION_SECONDS = 0.05f;

    // Tweens the time scale to targetScale over TRANSITION_SECONDS.
    void SetTimeScale(float targetScale);
};

}  // namespace Vostrel::Scripts::TimeSystem
