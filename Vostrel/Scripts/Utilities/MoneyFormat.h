#pragma once
#include <string>

namespace Vostrel::Scripts::Utilities {

// The short money text of prices and balances.
class MoneyFormat {
public:
    MoneyFormat() = delete;

    // 2147483647 is "INF". Amounts of fewer than five digits (0 and negative
    // amounts included) are plain digits with an ASCII minus. Larger ones are
    // divided, in single precision, by 1000, 1,000,000 or 1,000,000,000 and
    // shown with one decimal in the current culture, followed by "K", "M" or
    // "B". The digit count is floor(log10(amount) + 1) computed in single
    // precision, so 999999950, which becomes 999999936 as a float, counts ten
    // digits and shows "1.0B".
    static std::string DefaultWithoutIcon(int amount);
    // DefaultWithoutIcon followed by the inline money-icon tag "<sprite=0>".
    static std::string Default(int amount);

    static constexpr const char* ICON_TAG = "<sprite=0>";
    static constexpr const char* INFINITE_TEXT = "INF";
};

}  // namespace Vostrel::Scripts::Utilities
