/*
 * Decides whether the value of an asset meets a configured condition. Evaluate finds the asset's
 * concrete type by trying casts, takes the right side from a constant or from a second asset of
 * the same type, and compares the two. An empty result means there was nothing to compare, which
 * is not the same as false.
 */
#include "Vostrel/Scripts/ReferenceValue/ValueComparison.h"

#include <cmath>
#include <string>

#include "Engine/Core/MissingObjectError.h"
#include "Engine/Math/MathUtil.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace Vostrel::Scripts::ReferenceValue {
namespace {

// Resolves a right-side handle or throws, naming the observed asset and the expected kind, so
// callers can use the result without a null check.
template <class T>
const T& RightAsset(const Engine::Handle<T>& asset, const RefValue& observed, const char* kind) {
    const T* right = asset.Get();
    if (!right) {
        throw Engine::MissingObjectError(std::string("Comparison of '") + observed.Name() + "' has no " + kind +
                                         " to compare with");
    }
    return *right;
}

}  // namespace

std::optional<bool> ValueComparison::Evaluate(const RefValue* reference) const {
    if (!reference) return std::nullopt;
    if (const auto* i = dynamic_cast<const IntRef*>(reference)) {
        // The asset is resolved only when UseValueAssets is set, so a missing one does not throw
        // while constants are in use.
        const int right = UseValueAssets ? RightAsset(IntAsset, *reference, "IntRef").Value() : Int;
        return CompareNumbers(i->Value(), right, NumberRule);
    }
    if (const auto* f = dynamic_cast<const FloatRef*>(reference)) {
        const float right = UseValueAssets ? RightAsset(FloatAsset, *reference, "FloatRef").Value() : Float;
        return CompareNumbers(f->Value(), right, NumberRule);
    }
    if (const auto* f01 = dynamic_cast<const Float01Ref*>(reference)) {
        const float right = UseValueAssets ? RightAsset(Float01Asset, *reference, "Float01Ref").Value() : Float01;
        return CompareNumbers(f01->Value(), right, NumberRule);
    }
    if (const auto* b = dynamic_cast<const BoolRef*>(reference)) {
        // BoolRule plays no part here, as two flags are compared for equality alone: with BoolRule
        // at False, two true flags still give true.
        if (UseValueAssets) return b->Value() == RightAsset(BoolAsset, *reference, "BoolRef").Value();
        return CompareFlag(b->Value(), BoolRule);
    }
    return std::nullopt;
}

bool ValueComparison::CompareNumbers(int left, int right, NumberValueComparisonRule rule) {
    switch (rule) {
        case NumberValueComparisonRule::LessThan: return left < right;
        case NumberValueComparisonRule::LessOrEqual: return left <= right;
        case NumberValueComparisonRule::EqualTo: return left == right;
        case NumberValueComparisonRule::GreaterOrEqual: return left >= right;
        case NumberValueComparisonRule::GreaterThan: return left > right;
    }
    // Reached when rule holds a number that is no enumerator, such as 7 from scene data.
    return false;
}

bool ValueComparison::CompareNumbers(float left, float right, NumberValueComparisonRule rule) {
    if (std::isnan(left) || std::isnan(right)) return false;
    switch (rule) {
        case NumberValueComparisonRule::LessThan: return left < right;
        case NumberValueComparisonRule::LessOrEqual: return left <= right;
        // Only EqualTo has a tolerance. With left 1.0000001 and right 1, EqualTo holds while
        // LessOrEqual, which compares exactly, does not.
        case NumberValueComparisonRule::EqualTo: return NumbersEqual(left, right);
        case NumberValueComparisonRule::GreaterOrEqual: return left >= right;
        case NumberValueComparisonRule::GreaterThan: return left > right;
    }
    return false;
}

bool ValueComparison::NumbersEqual(float left, float right) {
    if (std::isnan(left) || std::isnan(right)) return false;
    return Engine::Math::Approximately(left, right);
}

bool ValueComparison::CompareFlag(bool flag, BoolValueComparisonRule rule) {
    if (rule == BoolValueComparisonRule::True) return flag;
    return !flag;
}

}  // namespace Vostrel::Scripts::ReferenceValue
