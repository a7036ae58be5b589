/*
 * Keeps a clamped number and calls ValueHasChanged after each write. The arithmetic and the copy
 * go through SetValue, so none of them can bypass the clamp.
 */
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"

#include "Engine/Math/MathUtil.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace Vostrel::Scripts::ReferenceValue {

float Float01Ref::Clamp(float value) {
    // Comparisons with a not-a-number are false, so it passes through.
    return Engine::Math::Clamp01(value);
}

void Float01Ref::SetValue(float value) {
    _value = Clamp(value);
    ValueHasChanged();
}

// The excess is lost: 0.75 plus 0.5 is stored as 1, and subtracting 0.5 then gives 0.5.
void Float01Ref::MathAdd(float amount) { SetValue(_value + amount); }

void Float01Ref::MathSubtract(float amount) { SetValue(_value - amount); }

void Float01Ref::MathMultiply(float amount) { SetValue(_value * amount); }

// Dividing 0.5 by 0 gives infinity, stored as 1, while 0 / 0 is stored as not-a-number.
void Float01Ref::MathDivide(float amount) { SetValue(_value / amount); }

void Float01Ref::SetToAnotherRef(Engine::Handle<RefValue> value) {
    const RefValue* source = value.Get();
    float next = _value;
    if (const auto* f01 = dynamic_cast<const Float01Ref*>(source)) {
        next = f01->Value();
    } else if (const auto* f = dynamic_cast<const FloatRef*>(source)) {
        next = f->Value();
    }
    SetValue(next);
}

}  // namespace Vostrel::Scripts::ReferenceValue
