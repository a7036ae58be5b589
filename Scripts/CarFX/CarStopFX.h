#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/CarSystem/CarController.h"

namespace CarFX {

// A braking pitch of its object about its x axis each time the car stops: to
// 3.5 degrees over 0.6 of the stop's duration (out-quadratic), back past level
// to -1 degree over 0.25 (out-quadratic), then level over 0.15 (in-quadratic),
// on game time. Each stop starts its own pitch; none is tracked or cut short.
// Listens to the car's stop while enabled.
class CarStopFX : public Engine::Component {
public:
    static constexpr const char* NO_CAR_ERROR = "CarStopFX has no car; the braking pitch is off";

    Engine::Handle<CarSystem::CarController> CarControllerAccess;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void StartStopFX(float duration);

    // The car this component listens to while enabled.
    Engine::Handle<CarSystem::CarController> _listening;
};

}  // namespace CarFX
