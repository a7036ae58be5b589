/*
 * Checks how numbers become text: fixed decimals, patterns, percentages and integers, each under a
 * Culture that supplies the separators and symbols. Floats are first reduced to seven significant
 * digits and then rounded to the requested decimals, with halves going away from zero. Plain tests
 * pass a culture explicitly and compare tables of results. The tests that read the log or change
 * the current culture use the application fixture, because they depend on state outside the call.
 */
#include "Engine/Math/NumberFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Support/AppFixture.h"

using Engine::Culture;
using Engine::NumberFormat;

namespace {

// Its group separator is the en-US decimal point, so code that mixes up the two separators or
// ignores the culture gives visibly wrong text. In the percent patterns, "n" marks where the
// number goes.
Culture DecimalComma() {
    Culture c;
    c.Name = "de-DE";
    c.DecimalSeparator = ",";
    c.GroupSeparator = ".";
    c.PercentPositivePattern = "n %";
    c.PercentNegativePattern = "-n %";
    return c;
}

struct FixedCase {
    float Value;
    int Decimals;
    const char* Expected;
};

// Single-precision numbers: 7 significant digits first, then the decimals,
// halves away from zero both times.
const std::vector<FixedCase> FIXED_CASES = {
    {1.1499999f, 1, "1.2"},       // 1.14999997... is 1.150000 at 7 digits
    {1.15f, 1, "1.2"},
    {1.25f, 1, "1.3"},            // exact half, away from zero
    {-1.25f, 1, "-1.3"},
    {10.05f, 1, "10.1"},          // 10.0500001...
    {12.345f, 1, "12.3"},
    {99.999f, 1, "100.0"},
    {999.999f, 1, "1000.0"},
    {0.99999994f, 1, "1.0"},      // 0.9999999 at 7 digits
    {2.456f, 1, "2.5"},
    {2.5f, 0, "3"},
    {3.5f, 0, "4"},
    {0.0f, 2, "0.00"},
    {-0.04f, 1, "0.0"},           // rounds to zero: no minus sign
    {-0.0f, 0, "0"},
    {0.004f, 1, "0.0"},
    {0.06f, 1, "0.1"},
    {1234567.0f, 2, "1234567.00"},  // no group separators
    {16777216.0f, 0, "16777220"},   // only 7 significant digits survive
    {2.147484f, 1, "2.1"},
    {1e-30f, 3, "0.000"},
};

// The two rounding steps matter: 1.1499999f rounded directly to one decimal would give 1.1, but
// seven digits make it 1.150000 and then 1.2. A carry may lengthen the integer part, as when
// 99.999 becomes 100.0.
TEST(NumberFormatTest, FixedPointRoundsSinglePrecisionDigitsThenDecimals) {
    for (const FixedCase& c : FIXED_CASES) {
        EXPECT_EQ(NumberFormat::Fixed(c.Value, c.Decimals, Culture::EnUs()), c.Expected)
            << c.Value << " with " << c.Decimals << " decimals";
    }
}

struct PatternCase {
    float Value;
    const char* Pattern;
    const char* Expected;
};

const std::vector<PatternCase> PATTERN_CASES = {
    {2.5f, "0.##", "2.5"},
    {3.0f, "0.##", "3"},
    {3.14159f, "0.##", "3.14"},
    {0.005f, "0.##", "0.01"},   // 0.004999999888 is 0.005000000 at 7 digits
    {2.675f, "0.##", "2.68"},
    {-0.001f, "0.##", "0"},
    {-2.5f, "0.##", "-2.5"},
    {0.5f, "#.##", ".5"},
    {1.0f, "0.00", "1.00"},
    {1.5f, "0.0#", "1.5"},
    {1.0f, "0.0#", "1.0"},
    {5.0f, "00", "05"},
    {1234.5f, "#,##0.#", "1,234.5"},
    {1234567.0f, "#,##0", "1,234,567"},
    {999.996f, "0.##", "1000"},
};

TEST(NumberFormatTest, PatternDropsTrailingOptionalDecimals) {
    for (const PatternCase& c : PATTERN_CASES) {
        EXPECT_EQ(NumberFormat::Pattern(c.Value, c.Pattern, Culture::EnUs()), c.Expected)
            << c.Value << " with " << c.Pattern;
    }
}

struct PercentCase {
    float Value;
    int Decimals;
    const char* Expected;
};

// The decimals apply after scaling: 12.345 becomes 1234.5, and the half goes away from zero to
// 1235. Unlike Fixed, Percent groups the integer digits, hence "1,235%".
const std::vector<PercentCase> PERCENT_CASES = {
    {0.375f, 1, "37.5%"},
    {1.5f, 1, "150.0%"},
    {0.125f, 0, "13%"},       // 12.5, away from zero
    {0.1234f, 1, "12.3%"},
    {-0.5f, 2, "-50.00%"},
    {-0.00001f, 1, "0.0%"},   // rounds to zero: the positive layout
    {12.345f, 0, "1,235%"},
    {0.0f, 0, "0%"},
};

TEST(NumberFormatTest, PercentScalesExactlyByOneHundred) {
    for (const PercentCase& c : PERCENT_CASES) {
        EXPECT_EQ(NumberFormat::Percent(c.Value, c.Decimals, Culture::EnUs()), c.Expected)
            << c.Value << " with " << c.Decimals << " decimals";
    }
}

TEST(NumberFormatTest, IntegersArePlainDigits) {
    EXPECT_EQ(NumberFormat::Integer(0), "0");
    EXPECT_EQ(NumberFormat::Integer(-250), "-250");
    EXPECT_EQ(NumberFormat::Integer(2147483647), "2147483647");
    // The magnitude of this value does not fit in a signed 64-bit integer, so negating it before
    // writing the digits would overflow.
    EXPECT_EQ(NumberFormat::Integer(std::numeric_limits<std::int64_t>::min()), "-9223372036854775808");

    Culture unicodeMinus;
    unicodeMinus.MinusSign = "\xE2\x88\x92";
    // The literal is split because a hex escape takes in as many hex digits as follow it, and the
    // 5 would otherwise become part of the last byte.
    EXPECT_EQ(NumberFormat::Integer(-5, unicodeMinus), "\xE2\x88\x92" "5");
    EXPECT_EQ(NumberFormat::Integer(5, unicodeMinus), "5");
    // The culture-independent form keeps the ASCII minus.
    EXPECT_EQ(NumberFormat::Integer(-5), "-5");
}

TEST(NumberFormatTest, DecimalCommaCultureChangesSeparatorsOnly) {
    const Culture comma = DecimalComma();
    EXPECT_EQ(NumberFormat::Fixed(12.345f, 1, comma), "12,3");
    EXPECT_EQ(NumberFormat::Fixed(-1.25f, 2, comma), "-1,25");
    // Fixed leaves out group separators under this culture too, while a pattern with a comma
    // inserts them.
    EXPECT_EQ(NumberFormat::Fixed(1234567.0f, 1, comma), "1234567,0");
    EXPECT_EQ(NumberFormat::Pattern(3.14159f, "0.##", comma), "3,14");
    EXPECT_EQ(NumberFormat::Pattern(1234.5f, "#,##0.#", comma), "1.234,5");
    EXPECT_EQ(NumberFormat::Percent(0.375f, 1, comma), "37,5 %");
    EXPECT_EQ(NumberFormat::Percent(-0.5f, 0, comma), "-50 %");
    EXPECT_EQ(NumberFormat::Integer(-1234, comma), "-1234");
}

TEST(NumberFormatTest, SpecialValuesUseTheCultureSymbols) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(NumberFormat::Fixed(nan, 1, Culture::EnUs()), "NaN");
    EXPECT_EQ(NumberFormat::Fixed(inf, 1, Culture::EnUs()), "Infinity");
    EXPECT_EQ(NumberFormat::Pattern(-inf, "0.##", Culture::EnUs()), "-Infinity");
    // The percent layout is skipped for NaN, so no percent sign follows.
    EXPECT_EQ(NumberFormat::Percent(nan, 1, Culture::EnUs()), "NaN");
}

// Provides the captured log through Logs() and a fresh application start through RestartApp().
class NumberFormatAppTest : public TestSupport::AppFixture {};

TEST_F(NumberFormatAppTest, DecimalCountsOutsideTheRangeAreClampedWithAnError) {
    // A count of -3 is treated as 0, so 2.5 rounds away from zero to 3.
    EXPECT_EQ(NumberFormat::Fixed(2.5f, -3, Culture::EnUs()), "3");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "Decimal count must be 0 to 99"));
    // Without this, the message from the negative count could satisfy the check for the large one.
    Logs().Clear();
    const std::string wide = NumberFormat::Fixed(1.5f, 1000, Culture::EnUs());
    // One integer digit and the separator, then the 99 decimals left after clamping.
    EXPECT_EQ(wide.size(), 2u + 99u);
    EXPECT_EQ(wide.substr(0, 4), "1.50");
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, "Decimal count must be 0 to 99"));
}

TEST_F(NumberFormatAppTest, UnsupportedPatternsAreRefusedAndWrittenAsTwoOptionalDecimals) {
    // Among the refused forms are a required digit after an optional one ("0.#0"), a second point,
    // and a point with no digits. The fallback acts like "0.##", so the caller still gets a usable
    // number along with the error.
    for (const char* pattern : {"", "abc", "0.#0", "0%", "0.0.0", "."}) {
        Logs().Clear();
        EXPECT_EQ(NumberFormat::Pattern(3.14159f, pattern, Culture::EnUs()), "3.14") << pattern;
        EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, std::string("Unsupported number pattern: ") + pattern))
            << pattern;
    }
}

TEST_F(NumberFormatAppTest, CurrentCultureIsEnUsAtEveryApplicationStart) {
    EXPECT_EQ(Culture::Current().Name, "en-US");
    EXPECT_EQ(NumberFormat::Fixed(12.345f, 1, Culture::Current()), "12.3");

    // The current culture outlives this call and is shared by later readers of Culture::Current(),
    // so the restart below has to bring en-US back.
    Culture::SetCurrent(DecimalComma());
    EXPECT_EQ(Culture::Current().Name, "de-DE");
    EXPECT_EQ(NumberFormat::Fixed(12.345f, 1, Culture::Current()), "12,3");
    // The fixed culture is not touched by the setting.
    EXPECT_EQ(NumberFormat::Fixed(12.345f, 1, Culture::EnUs()), "12.3");

    RestartApp();
    EXPECT_EQ(Culture::Current().Name, "en-US");
    EXPECT_EQ(Culture::Current().DecimalSeparator, ".");
}

}  // namespace
