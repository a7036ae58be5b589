#pragma once
#include <cstdint>
#include <vector>

namespace Vostrel_Upgradables::Scripts {

// A number that grows with a level (levels count from 1), by a hand-made
// list, a linear rule or an exponential rule. Embedded in the assets and
// components that use it; all arithmetic is single precision.
struct IncrementalValue {
    enum class IncrementType : std::int32_t {
        ManualEntry = 0,
        Linear = 1,
        Exponential = 2,
    };

    IncrementType Type = IncrementType::ManualEntry;
    // ManualEntry: the values of level 1, 2, ... in order.
    std::vector<float> ManualValues;
    // Linear: value at level 1 and the step per level.
    float BaseValueLinear = 0;
    float IncrementLinear = 0;
    // Exponential: base and growth factor per level.
    float BaseValueExpo = 0;
    float IncrementExpo = 0;

    // ManualEntry: the value at index level - 1 clamped into the list (levels
    //   below 1 give the first, levels beyond the list the last); 0 for an
    //   empty list.
    // Linear: BaseValueLinear + IncrementLinear x (level - 1).
    // Exponential: (BaseValueExpo x level) x IncrementExpo ^ (level - 1);
    //   the level itself is a factor (100 and 1.5 give 100, 300, 675, 1350).
    // Any other type: 0.
    float GetValueOnLevel(int level) const;
};

}  // namespace Vostrel_Upgradables::Scripts
