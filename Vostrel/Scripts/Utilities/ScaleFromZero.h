#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Ease.h"

namespace Vostrel::Scripts::Utilities {

// Grows its object from zero (on the marked axes) to its full scale each time
// the object is shown: the first time before its first frame, then at every
// enabling; every disabling shrinks it back at once. OnGrowComplete is
// invoked each time a grow ends.
class ScaleFromZero : public Engine::Component {
public:
    ScaleFromZero() = default;
    ~ScaleFromZero() override = default;

    Engine::ResponseList OnGrowComplete;
    bool InheritGrownScale = true;
    Engine::Vector3 GrownScale = Engine::Vector3::One();
    bool X = true;
    bool Y = true;
    bool Z = true;
    float DurationInSec = 0.25f;
    bool RandomDelay = false;
    float Delay = 0.0f;
    float MinDelay = 0.0f;
    float MaxDelay = 0.0f;
    Engine::Ease EaseType = Engine::Ease::OutBack;
    float Overshoot = 1.70158f;
    bool UnscaledAnimation = false;

    Engine::Vector3 OriginalScale() const { return _originalScale; }
    Engine::Vector3 ZeroScale() const { return _zeroScale; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void Grow();

    Engine::Vector3 _originalScale;
    Engine::Vector3 _zeroScale;
    bool _isFirstTime = true;
};

}  // namespace Vostrel::Scripts::Utilities
