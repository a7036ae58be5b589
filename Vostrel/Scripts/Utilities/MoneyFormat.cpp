/*
 * Turns an amount of money into short text: the digit count picks either plain digits or a divisor
 * with its suffix, and the icon variant appends its tag to the same text.
 */
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"

#include <climits>
#include <cmath>

#include "Engine/Math/MathUtil.h"
#include "Engine/Math/NumberFormat.h"

namespace Vostrel::Scripts::Utilities {

std::string MoneyFormat::DefaultWithoutIcon(int amount) {
    // Tested first, since the largest int would otherwise be shortened like any other amount in
    // the billions.
    if (amount == INT_MAX) return INFINITE_TEXT;
    // 0 and negative amounts have no logarithm: they count as short.
    if (amount <= 0) return Engine::NumberFormat::Integer(amount);

    const float value = static_cast<float>(amount);
    const float digits = std::floor(std::log10(value) + 1.0f);
    const int digitCount = Engine::Math::CheckedToInt(digits);
    if (digitCount < 5) return Engine::NumberFormat::Integer(amount);

    float divisor = 1000.0f;
    const char* suffix = "K";
    if (digitCount >= 10) {
        divisor = 1000000000.0f;
        suffix = "B";
    } else if (digitCount >= 7) {
        divisor = 1000000.0f;
        suffix = "M";
    }
    // For example, 12345 has five digits, is divided by 1000 to 12.345 and shows as "12.3K" where
    // the culture uses a decimal point.
    const float quotient = value / divisor;
    return Engine::NumberFormat::Fixed(quotient, 1, Engine::Culture::Current()) + suffix;
}

std::string MoneyFormat::Default(int amount) { return DefaultWithoutIcon(amount) + ICON_TAG; }

}  // namespace Vostrel::Scripts::Utilities
