#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared single-precision number (0 at application start).
class FloatRef : public RefValue {
public:
    float Value() const { return _value; }
    void SetValue(float value);

    // Single-precision arithmetic without guards: dividing by 0 stores an
    // infinity or a not-a-number.
    void MathAdd(float amount);
    void MathSubtract(float amount);
    void MathMultiply(float amount);
    void MathDivide(float amount);
    // Copies a FloatRef's or Float01Ref's number. Any other source (an IntRef
    // included), or none, writes the current value back.
    void SetToAnotherRef(Engine::Handle<RefValue> value);

private:
    float _value = 0.0f;
};

}  // namespace Vostrel::Scripts::ReferenceValue
