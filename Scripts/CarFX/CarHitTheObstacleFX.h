#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Tween/TweenHandle.h"

namespace CarFX {

// A short tilt of its object about its x axis when the car hits an obstacle:
// to a random -3..-1 degrees in 0.05 s (out-quadratic), back to level in
// 0.15 s (in-quadratic), on game time. A new hit first ends a running tilt at
// rotation zero. The tilt dies with the object.
class CarHitTheObstacleFX : public Engine::Component {
public:
    static constexpr float MIN_ANGLE = -3.0f;
    static constexpr float MAX_ANGLE = -1.0f;
    static constexpr float TILT_DURATION = 0.05f;
    static constexpr float RETURN_DURATION = 0.15f;

    // Called from scene data when the car hits an obstacle.
    void OnHit();

private:
    Engine::TweenHandle _rotateTween;
};

}  // namespace CarFX
