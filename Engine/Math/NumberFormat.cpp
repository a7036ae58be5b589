/*
 * Writes numbers as text with a culture's symbols. A float is expanded into its exact decimal
 * digits, and all further work, from rounding to scaling by 100 and grouping, is done on that
 * digit string, so no binary rounding error creeps in. Each float formatter first handles NaN and
 * infinities, then rounds to single precision, then to the wanted decimals, and only then reads
 * the sign and cuts out the integer and fraction digits. Integers skip all this and go through
 * std::to_string.
 */
#include "Engine/Math/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"

namespace Engine {
namespace {

// The per-application slot behind Culture::Current and SetCurrent; it starts as a copy of the
// en-US culture.
struct CurrentCultureState {
    Culture Value = Culture::EnUs();
};

// A finite decimal number: 0.Digits x 10^Scale, Digits without trailing
// zeros; no digits is zero.
struct DecimalDigits {
    bool Negative = false;
    std::string Digits;
    // Position of the decimal point counted from the start of Digits: 12.5 is "125" with Scale 2,
    // 0.05 is "5" with Scale -1.
    int Scale = 0;

    bool IsZero() const { return Digits.empty(); }
};

// Every float has an exact decimal expansion of at most 112 significant
// digits; printing more than that yields it exactly.
constexpr int EXACT_DIGITS = 160;

// Restores the form the other helpers rely on. When no digit is left, sign and scale are reset
// too, so a value rounded to zero loses its minus.
void TrimTrailingZeros(DecimalDigits& d) {
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) {
        d.Negative = false;
        d.Scale = 0;
    }
}

// The exact decimal expansion of a finite float.
DecimalDigits Expand(float value) {
    DecimalDigits d;
    const double exact = static_cast<double>(value);
    // Negative zero also compares equal here, so it comes back as plain zero without a sign.
    if (exact == 0.0) return d;
    d.Negative = std::signbit(exact);
    char buffer[EXACT_DIGITS + 16];
    const int length = std::snprintf(buffer, sizeof(buffer), "%.*e", EXACT_DIGITS, std::fabs(exact));
    if (length <= 0 || length >= static_cast<int>(sizeof(buffer))) return DecimalDigits{};
    // Layout: D.DDDD...e[+-]XX
    std::string text(buffer, static_cast<std::size_t>(length));
    const std::size_t e = text.find('e');
    if (e == std::string::npos) return DecimalDigits{};
    d.Digits.reserve(e);
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.Digits += text[i];
    }
    // %e puts one digit before the point while Digits has none there, hence the extra 1: 12.5
    // prints as 1.25...e+01 and gets Scale 2.
    d.Scale = std::atoi(text.c_str() + e + 1) + 1;
    TrimTrailingZeros(d);
    return d;
}

// Keeps the first `keep` digits, rounding the rest off with halves away from zero.
void RoundAt(DecimalDigits& d, int keep) {
    if (d.IsZero()) return;
    // The first digit lies beyond the place after the rounding position, so the value is under a
    // tenth of a unit and becomes zero. keep == 0 is different: 0.5 without decimals still rounds
    // up to 1.
    if (keep < 0) {
        d = DecimalDigits{};
        return;
    }
    const auto count = static_cast<std::size_t>(keep);
    if (count >= d.Digits.size()) return;
    const bool up = d.Digits[count] >= '5';
    d.Digits.resize(count);
    // Nines at the end carry over and are dropped, as they would turn into trailing zeros. If
    // nothing remains, the carry makes a new leading digit: 9.96 to one decimal goes from "99" to
    // "1" with Scale 2, which is 10.
    if (up) {
        while (!d.Digits.empty() && d.Digits.back() == '9') d.Digits.pop_back();
        if (d.Digits.empty()) {
            d.Digits = "1";
            d.Scale += 1;
        } else {
            d.Digits.back() = static_cast<char>(d.Digits.back() + 1);
        }
    }
    TrimTrailingZeros(d);
}

// Scale digits stand before the point, so Scale + decimals is the number of digits to keep. It is
// negative for tiny values, which RoundAt turns into zero.
void RoundToDecimals(DecimalDigits& d, int decimals) {
    if (d.IsZero()) return;
    RoundAt(d, d.Scale + decimals);
}

// Empty when the value is below 1; the callers decide whether to show a "0". Trimmed zeros are put
// back: "12" with Scale 4 gives "1200".
std::string IntegerDigits(const DecimalDigits& d) {
    if (d.Scale <= 0) return {};
    const auto scale = static_cast<std::size_t>(d.Scale);
    std::string out = d.Digits.substr(0, scale);
    if (out.size() < scale) out.append(scale - out.size(), '0');
    return out;
}

std::string FractionDigits(const DecimalDigits& d, int count) {
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // A negative index is a zero between the point and the first digit, one past the end a
        // trimmed zero: 0.05 with three decimals gives "050".
        const long long index = static_cast<long long>(d.Scale) + i;
        if (index < 0 || index >= static_cast<long long>(d.Digits.size())) {
            out += '0';
        } else {
            out += d.Digits[static_cast<std::size_t>(index)];
        }
    }
    return out;
}

std::string Grouped(const std::string& digits, const std::string& separator) {
    if (digits.size() <= 3) return digits;
    std::string out;
    // The first group takes the one to three digits left over, so that the rest splits evenly:
    // 1234567 starts with "1".
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out += digits.substr(0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out += separator;
        out += digits.substr(i, 3);
    }
    return out;
}

int CheckDecimals(int decimals) {
    if (decimals < 0 || decimals > NumberFormat::MAX_DECIMALS) {
        Log::Error("Decimal count must be 0 to 99");
        return decimals < 0 ? 0 : NumberFormat::MAX_DECIMALS;
    }
    return decimals;
}

// The culture's text for NaN and the infinities; false for finite values.
bool SpecialValue(float value, const Culture& culture, std::string& out) {
    if (std::isnan(value)) {
        out = culture.NaNSymbol;
        return true;
    }
    if (std::isinf(value)) {
        out = value > 0 ? culture.PositiveInfinitySymbol : culture.NegativeInfinitySymbol;
        return true;
    }
    return false;
}

// Drops the binary noise of a float: 0.1f expands to 0.10000000149..., and seven digits bring it
// back to 0.1.
DecimalDigits SinglePrecision(float value) {
    DecimalDigits d = Expand(value);
    RoundAt(d, NumberFormat::SINGLE_PRECISION_DIGITS);
    return d;
}

struct DigitPattern {
    int MinIntegerDigits = 0;
    bool Grouping = false;
    int MinDecimals = 0;
    int MaxDecimals = 0;
};

// Reads a pattern such as "#,##0.0#" into one required integer digit, grouping, one required
// decimal and at most two. `out` is written only on success.
bool ParsePattern(std::string_view pattern, DigitPattern& out) {
    DigitPattern p;
    std::size_t i = 0;
    bool anyDigit = false;
    for (; i < pattern.size() && pattern[i] != '.'; ++i) {
        const char c = pattern[i];
        if (c == '0') {
            ++p.MinIntegerDigits;
            anyDigit = true;
        } else if (c == '#') {
            // Optional digits must come before required ones in the integer part; after the point
            // the order is reversed, so a '0' following a '#' is refused there.
            if (p.MinIntegerDigits > 0) return false;
            anyDigit = true;
        } else if (c == ',') {
            p.Grouping = true;
        } else {
            return false;
        }
    }
    if (i < pattern.size()) {
        ++i;  // the '.'
        bool optional = false;
        for (; i < pattern.size(); ++i) {
            const char c = pattern[i];
            if (c == '0' && !optional) {
                ++p.MinDecimals;
            } else if (c == '#') {
                optional = true;
            } else {
                return false;
            }
            ++p.MaxDecimals;
            anyDigit = true;
        }
    }
    // Refuses patterns with no digit place at all, such as "", "." or ",".
    if (!anyDigit || p.MaxDecimals > NumberFormat::MAX_DECIMALS) return false;
    out = p;
    return true;
}

}  // namespace

const Culture& Culture::EnUs() {
    static const Culture enUs{};
    return enUs;
}

const Culture& Culture::Current() { return AppStatic<CurrentCultureState>().Value; }

void Culture::SetCurrent(Culture culture) { AppStatic<CurrentCultureState>().Value = std::move(culture); }

std::string NumberFormat::Integer(std::int64_t value) { return std::to_string(value); }

std::string NumberFormat::Integer(std::int64_t value, const Culture& culture) {
    std::string digits = std::to_string(value);
    // Replaces the ASCII minus in the text instead of negating the value, which would overflow for
    // the smallest int64.
    if (value < 0) return culture.MinusSign + digits.substr(1);
    return digits;
}

std::string NumberFormat::Fixed(float value, int decimals, const Culture& culture) {
    std::string special;
    if (SpecialValue(value, culture, special)) return special;
    decimals = CheckDecimals(decimals);
    DecimalDigits d = SinglePrecision(value);
    RoundToDecimals(d, decimals);
    // The sign is read after rounding, so -0.04 with one decimal gives "0.0".
    std::string out = d.Negative ? culture.MinusSign : std::string();
    const std::string whole = IntegerDigits(d);
    out += whole.empty() ? "0" : whole;
    if (decimals > 0) {
        out += culture.DecimalSeparator;
        out += FractionDigits(d, decimals);
    }
    return out;
}

std::string NumberFormat::Percent(float value, int decimals, const Culture& culture) {
    std::string special;
    if (SpecialValue(value, culture, special)) return special;
    decimals = CheckDecimals(decimals);
    DecimalDigits d = SinglePrecision(value);
    // Must precede the rounding, so that `decimals` counts places of the percentage: 0.125 becomes
    // 12.5. Zero is left alone because a Scale of 2 without digits would print as "00".
    if (!d.IsZero()) d.Scale += 2;  // times 100, exactly
    RoundToDecimals(d, decimals);
    const std::string whole = IntegerDigits(d);
    std::string number = Grouped(whole.empty() ? "0" : whole, culture.GroupSeparator);
    if (decimals > 0) {
        number += culture.DecimalSeparator;
        number += FractionDigits(d, decimals);
    }
    const std::string& layout = d.Negative ? culture.PercentNegativePattern : culture.PercentPositivePattern;
    std::string out;
    // One pass over the layout; inserted text is not scanned again, so a symbol containing 'n' or
    // '%' does no harm.
    for (char c : layout) {
        if (c == 'n') {
            out += number;
        } else if (c == '%') {
            out += culture.PercentSymbol;
        } else if (c == '-') {
            out += culture.MinusSign;
        } else {
            out += c;
        }
    }
    return out;
}

std::string NumberFormat::Pattern(float value, std::string_view pattern, const Culture& culture) {
    std::string special;
    if (SpecialValue(value, culture, special)) return special;
    DigitPattern p;
    if (!ParsePattern(pattern, p)) {
        Log::Error("Unsupported number pattern: " + std::string(pattern));
        ParsePattern("0.##", p);
    }
    DecimalDigits d = SinglePrecision(value);
    RoundToDecimals(d, p.MaxDecimals);
    // Stays empty below 1 unless the pattern has a '0' before the point: 0.5 gives ".5" with
    // "#.##".
    std::string whole = IntegerDigits(d);
    if (whole.size() < static_cast<std::size_t>(p.MinIntegerDigits)) {
        whole.insert(0, static_cast<std::size_t>(p.MinIntegerDigits) - whole.size(), '0');
    }
    // Grouping follows the padding so that added zeros are grouped too: 12 with "0,000" gives
    // "0,012".
    if (p.Grouping) whole = Grouped(whole, culture.GroupSeparator);
    // Takes the maximum number of decimals, then strips zeros down to the required count: 1.5 with
    // "0.0#" goes from "50" to "5".
    std::string fraction = FractionDigits(d, p.MaxDecimals);
    while (fraction.size() > static_cast<std::size_t>(p.MinDecimals) && fraction.back() == '0') fraction.pop_back();
    std::string out = d.Negative ? culture.MinusSign : std::string();
    out += whole;
    // No separator without decimals: 3 with "0.##" gives "3".
    if (!fraction.empty()) {
        out += culture.DecimalSeparator;
        out += fraction;
    }
    return out;
}

}  // namespace Engine
