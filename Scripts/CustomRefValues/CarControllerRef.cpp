/*
 * Stores the car before notifying, so subscribers already read the new one.
 */
#include "Scripts/CustomRefValues/CarControllerRef.h"

namespace CustomRefValue {

void CarControllerRef::SetValue(CarSystem::CarController* car) {
    _value = car;
    ValueHasChanged();
}

}  // namespace CustomRefValue
