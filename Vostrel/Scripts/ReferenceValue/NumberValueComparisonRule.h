#pragma once

namespace Vostrel::Scripts::ReferenceValue {

// How an observed number is compared with its right side (left op right).
// Scene data may hold a value outside this list; such a rule never holds.
enum class NumberValueComparisonRule : int {
    LessThan = 0,
    LessOrEqual = 1,
    EqualTo = 2,
    GreaterOrEqual = 3,
    GreaterThan = 4,
};

}  // namespace Vostrel::Scripts::ReferenceValue
