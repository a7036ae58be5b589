/*
 * Works out the number an upgrade has at a given level by switching on Type; it reads only the
 * struct's own fields and changes nothing, so the same level and settings give the same result.
 */
#include "Vostrel/Vostrel-Upgradables/Scripts/IncrementalValue.h"

#include <cmath>

namespace Vostrel_Upgradables::Scripts {

float IncrementalValue::GetValueOnLevel(int level) const {
    // level - 1 in 64 bits, so the lowest level does not overflow.
    const std::int64_t steps = static_cast<std::int64_t>(level) - 1;
    switch (Type) {
        case IncrementType::ManualEntry: {
            if (ManualValues.empty()) return 0.0f;
            const auto last = static_cast<std::int64_t>(ManualValues.size()) - 1;
            // With three entries, level 5 gives steps 4, which is cut to index 2, the last entry.
            const std::int64_t index = steps < 0 ? 0 : (steps > last ? last : steps);
            return ManualValues[static_cast<std::size_t>(index)];
        }
        case IncrementType::Linear:
            return BaseValueLinear + IncrementLinear * static_cast<float>(steps);
        case IncrementType::Exponential: {
            const float scaled = BaseValueExpo * static_cast<float>(level);
            return scaled * std::pow(IncrementExpo, static_cast<float>(steps));
        }
    }
    return 0.0f;
}

}  // namespace Vostrel_Upgradables::Scripts
