#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared 32-bit integer (0 at application start).
class IntRef : public RefValue {
public:
    int Value() const { return _value; }
    void SetValue(int value);

    // Sum and difference wrap around on overflow (two's complement).
    void MathAdd(int amount);
    void MathSubtract(int amount);
    // The value as a single-precision number times `amount`, truncated toward zero.
    void MathMultiply(float amount);
    // The value as a single-precision number divided by `amount`, rounded to the
    // nearest integer with an exact half going to the even neighbour.
    // A quotient that is not a number gives 0; one outside the integer range
    // (a division by 0 included) saturates at the nearest end of the range.
    void MathDivide(float amount);
    // Copies an IntRef's integer, or a FloatRef's or Float01Ref's number
    // truncated toward zero (same rules as MathMultiply for numbers that are no
    // integer). Any other source, or none, writes the current value back.
    void SetToAnotherRef(Engine::Handle<RefValue> value);

private:
    int _value = 0;
};

}  // namespace Vostrel::Scripts::ReferenceValue
