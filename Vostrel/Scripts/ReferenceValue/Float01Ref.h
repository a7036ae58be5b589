#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared single-precision number kept within 0..1 (0 at application start).
// Every stored number is clamped: below 0 gives 0, above 1 gives 1; a
// not-a-number is stored unchanged.
class Float01Ref : public RefValue {
public:
    float Value() const { return _value; }
    void SetValue(float value);

    // As FloatRef's arithmetic, then clamped.
    void MathAdd(float amount);
    void MathSubtract(float amount);
    void MathMultiply(float amount);
    void MathDivide(float amount);
    // Copies a Float01Ref's or FloatRef's number, clamped. Any other source
    // (an IntRef included), or none, writes the current value back.
    void SetToAnotherRef(Engine::Handle<RefValue> value);

    // The clamping rule of this asset.
    static float Clamp(float value);

private:
    float _value = 0.0f;
};

}  // namespace Vostrel::Scripts::ReferenceValue
