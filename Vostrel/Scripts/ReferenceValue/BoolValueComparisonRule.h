#pragma once

namespace Vostrel::Scripts::ReferenceValue {

// Which observed flag satisfies a flag comparison against a constant.
// Scene data may hold a value outside this list; it behaves as False.
enum class BoolValueComparisonRule : int {
    True = 0,
    False = 1,
};

}  // namespace Vostrel::Scripts::ReferenceValue
