/*
 * Holds an unclamped number and passes every change through SetValue, which stores first and then
 * calls ValueHasChanged.
 */
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"

namespace Vostrel::Scripts::ReferenceValue {

void FloatRef::SetValue(float value) {
    _value = value;
    ValueHasChanged();
}

void FloatRef::MathAdd(float amount) { SetValue(_value + amount); }

void FloatRef::MathSubtract(float amount) { SetValue(_value - amount); }

void FloatRef::MathMultiply(float amount) { SetValue(_value * amount); }

void FloatRef::MathDivide(float amount) { SetValue(_value / amount); }

void FloatRef::SetToAnotherRef(Engine::Handle<RefValue> value) {
    const RefValue* source = value.Get();
    // A dynamic_cast of a null pointer gives null, so a missing source passes both tests like an
    // unsupported type. The current value is then written back, and ValueHasChanged is still
    // called.
    float next = _value;
    if (const auto* f = dynamic_cast<const FloatRef*>(source)) {
        next = f->Value();
    } else if (const auto* f01 = dynamic_cast<const Float01Ref*>(source)) {
        next = f01->Value();
    }
    SetValue(next);
}

}  // namespace Vostrel::Scripts::ReferenceValue
