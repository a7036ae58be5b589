#pragma once
#include "Engine/Core/Handle.h"
#include "Scripts/CarSystem/CarController.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace CustomRefValue {

// Holds the player car (nothing at application start). It only refers to the
// car: once the car is destroyed (with the scene that held it) the asset
// reads as absent.
class CarControllerRef : public Vostrel::Scripts::ReferenceValue::RefValue {
public:
    CarControllerRef() = default;

    // The held car, or nullptr (none set, or destroyed).
    CarSystem::CarController* Value() const { return _value.Get(); }
    // Stores and notifies, also when unchanged (nullptr stores no car).
    void SetValue(CarSystem::CarController* car);

private:
    Engine::Handle<CarSystem::CarController> _value;
};

}  // namespace CustomRefValue
