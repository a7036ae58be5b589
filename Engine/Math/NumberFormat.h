#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

// The symbols a number text is written with. Every formatting function takes
// its culture explicitly; Culture::Current() is the application's setting
// ("en-US" until changed, fresh at every application start).
struct Culture {
    std::string Name = "en-US";
    std::string DecimalSeparator = ".";
    std::string GroupSeparator = ",";
    std::string MinusSign = "-";
    std::string PercentSymbol = "%";
    // Percent layouts: 'n' stands for the digits, '%' for PercentSymbol and
    // '-' for MinusSign; any other character is copied as it is.
    std::string PercentPositivePattern = "n%";
    std::string PercentNegativePattern = "-n%";
    std::string NaNSymbol = "NaN";
    std::string PositiveInfinitySymbol = "Infinity";
    std::string NegativeInfinitySymbol = "-Infinity";

    // The fixed "en-US" culture: point as decimal separator, comma groups,
    // ASCII minus, "n%" / "-n%".
    static const Culture& EnUs();
    // The application's current culture ("en-US" by default).
    static const Culture& Current();
    static void SetCurrent(Culture culture);
};

// Number texts. Single-precision numbers are first rounded to
// SINGLE_PRECISION_DIGITS significant decimal digits and then to the
// requested decimals, both times with halves away from zero, exactly on the
// number's decimal expansion (1.1499999f shows "1.2" with one decimal, 10.05f
// shows "10.1"). A value that rounds to zero shows no minus sign.
// NaN and infinities show the culture's symbols.
class NumberFormat {
public:
    NumberFormat() = delete;

    static constexpr int SINGLE_PRECISION_DIGITS = 7;
    static constexpr int MAX_DECIMALS = 99;

    // Plain decimal digits, no group separators, ASCII minus (culture-independent).
    static std::string Integer(std::int64_t value);
    // Plain decimal digits with the culture's minus sign.
    static std::string Integer(std::int64_t value, const Culture& culture);

    // Fixed point, "F{decimals}": exactly `decimals` decimals, no group separators.
    // A decimal count outside 0..99 is clamped with the error
    // "Decimal count must be 0 to 99".
    static std::string Fixed(float value, int decimals, const Culture& culture);

    // Percent, "P{decimals}": the value times 100 with `decimals` decimals (group
    // separators in the integer part) laid out by the culture's percent pattern.
    static std::string Percent(float value, int decimals, const Culture& culture);

    // A custom digit pattern: optional '#' and ',' then '0's for the integer part,
    // then optionally '.' followed by '0's (decimals always shown) and '#'s
    // (decimals shown when not zero): "0", "0.##", "0.00", "#,##0.#".
    // ',' in the integer part turns on groups of three. Any other pattern is
    // refused with the error "Unsupported number pattern: <pattern>" and the
    // value is written as with "0.##".
    static std::string Pattern(float value, std::string_view pattern, const Culture& culture);
};

}  // namespace Engine
