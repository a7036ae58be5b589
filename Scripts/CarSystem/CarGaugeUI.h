#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Scripts/CustomRefValues/CarControllerRef.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace CarSystem {

// The race screen's speedometer. After every frame it shows the car's speed
// as "<n> Mph" (n rounded half to even), turns the needle from +98 degrees
// (speed 0) to -98 degrees (MAX_SPEED_ON_NEEDLE and above) at LerpingSpeed
// degrees per second, and fills the limiter arc to the highest target speed
// of the run (it never falls back). Displayed speed = car speed x
// CarGaugeSpeedMultiplier.
//
// Without a car (none set, or destroyed with its scene) or without the
// multiplier the frame is skipped, logged once until they are back. A speed
// that is not a finite number shows 0; such a target speed is ignored.
class CarGaugeUI : public Engine::Component {
public:
    Engine::Handle<CustomRefValue::CarControllerRef> Player;
    // Turned about its local z axis.
    Engine::Handle<Engine::Transform> NeedleTransform;
    // Its radial fill angle is written.
    Engine::Handle<Engine::ImageBlock> Limiter;
    Engine::Handle<Engine::TextBlock> SpeedTextMesh;
    // Degrees per second.
    float LerpingSpeed = 1;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::FloatRef> CarGaugeSpeedMultiplier;

    static constexpr float NEEDLE_Z_MIN = 98;
    static constexpr float NEEDLE_Z_MAX = -98;
    static constexpr float LIMITER_MIN = 210;
    static constexpr float LIMITER_MAX = 0;
    static constexpr float MAX_SPEED_ON_NEEDLE = 200;
    // The needle's rotation follows its angle by frame time x this factor.
    static constexpr float NEEDLE_FOLLOW_RATE = 8;

    static constexpr const char* NO_CAR_ERROR = "CarGaugeUI has no car to show";
    static constexpr const char* NO_MULTIPLIER_ERROR = "CarGaugeUI has no speed multiplier";
    static constexpr const char* BAD_SPEED_ERROR = "CarGaugeUI: a car speed that is not a finite number is shown as 0";

    float CurrentZAngle() const { return _currentZAngle; }
    float TargetSpeed() const { return _targetSpeed; }

protected:
    void OnAfterFrame() override;

private:
    void ShowText(float shown);
    void TurnNeedle(float shown, float delta);
    void FillLimiter(float target);

    float _currentZAngle = 0;
    float _targetSpeed = 0;
    bool _reportedMissing = false;
    bool _reportedBadSpeed = false;
};

}  // namespace CarSystem
