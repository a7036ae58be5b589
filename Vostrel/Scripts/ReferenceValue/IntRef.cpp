/*
 * Holds a whole number and sends every change through SetValue, which stores it and then calls
 * ValueHasChanged. Float operands are calculated in single precision and converted back to int.
 */
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

#include "Engine/Math/MathUtil.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace Vostrel::Scripts::ReferenceValue {

void IntRef::SetValue(int value) {
    _value = value;
    ValueHasChanged();
}

void IntRef::MathAdd(int amount) { SetValue(Engine::Math::WrappingAdd(_value, amount)); }

void IntRef::MathSubtract(int amount) { SetValue(Engine::Math::WrappingSub(_value, amount)); }

void IntRef::MathMultiply(float amount) {
    // A float holds whole numbers exactly only up to 16777216, so a value of 16777217 times 1
    // already becomes 16777216 here.
    const float product = static_cast<float>(_value) * amount;
    SetValue(Engine::Math::CheckedToInt(product));
}

void IntRef::MathDivide(float amount) {
    const float quotient = static_cast<float>(_value) / amount;
    // The quotient goes through RoundToInt, unlike the product above, which uses CheckedToInt.
    SetValue(Engine::Math::RoundToInt(static_cast<double>(quotient)));
}

void IntRef::SetToAnotherRef(Engine::Handle<RefValue> value) {
    const RefValue* source = value.Get();
    // Stays in place when the source is missing or of another type, so the current value is
    // written again.
    int next = _value;
    if (const auto* i = dynamic_cast<const IntRef*>(source)) {
        next = i->Value();
    } else if (const auto* f = dynamic_cast<const FloatRef*>(source)) {
        next = Engine::Math::CheckedToInt(f->Value());
    } else if (const auto* f01 = dynamic_cast<const Float01Ref*>(source)) {
        next = Engine::Math::CheckedToInt(f01->Value());
    }
    SetValue(next);
}

}  // namespace Vostrel::Scripts::ReferenceValue
