#pragma once
#include <optional>

#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolValueComparisonRule.h"
#include "Vostrel/Scripts/ReferenceValue/NumberValueComparisonRule.h"

namespace Vostrel::Scripts::ReferenceValue {

class RefValue;
class BoolRef;
class IntRef;
class FloatRef;
class Float01Ref;

// A condition on the current value of a value asset, shared by the value
// observer and the event listener. The left side is always the asset's value;
// the right side is the constant of its kind, or, with UseValueAssets, the
// current value of the value asset of its kind:
//   IntRef     -> NumberRule against Int      / IntAsset
//   FloatRef   -> NumberRule against Float    / FloatAsset
//   Float01Ref -> NumberRule against Float01  / Float01Asset
//   BoolRef    -> BoolRule                    / equality with BoolAsset
struct ValueComparison {
    NumberValueComparisonRule NumberRule = NumberValueComparisonRule::LessThan;
    BoolValueComparisonRule BoolRule = BoolValueComparisonRule::True;
    int Int = 0;
    float Float = 0.0f;
    float Float01 = 0.0f;

    bool UseValueAssets = false;
    Engine::Handle<BoolRef> BoolAsset;
    Engine::Handle<IntRef> IntAsset;
    Engine::Handle<FloatRef> FloatAsset;
    Engine::Handle<Float01Ref> Float01Asset;

    // Whether the condition holds for `reference`'s current value. Empty when
    // `reference` is absent or of a kind that is not compared (the caller then
    // ignores the condition). With UseValueAssets and the needed right-side
    // asset absent, throws Engine::MissingObjectError.
    std::optional<bool> Evaluate(const RefValue* reference) const;

    // Integers compare exactly. A rule outside the enumeration is false.
    static bool CompareNumbers(int left, int right, NumberValueComparisonRule rule);
    // Numbers: EqualTo is NumbersEqual; a not-a-number on either side, or a rule
    // outside the enumeration, is false.
    static bool CompareNumbers(float left, float right, NumberValueComparisonRule rule);
    // |right - left| < max(0.000001 * max(|left|, |right|), 8 * the smallest
    // positive single-precision number).
    static bool NumbersEqual(float left, float right);
    // True holds for a true flag; False, and any other rule value, for a false one.
    static bool CompareFlag(bool flag, BoolValueComparisonRule rule);
};

}  // namespace Vostrel::Scripts::ReferenceValue
