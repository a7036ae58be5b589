/*
 * Checks the short texts for amounts of money: plain digits for negative amounts and those below
 * 10000, one decimal with K, M or B from there on, and INF for INT_MAX. A table covers the borders
 * between these forms and the rounding at them. The remaining tests add the icon tag and a culture
 * with a decimal comma.
 */
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "Engine/Math/NumberFormat.h"
#include "Support/AppFixture.h"

using Vostrel::Scripts::Utilities::MoneyFormat;

namespace {

class MoneyFormatTest : public TestSupport::AppFixture {};

struct MoneyCase {
    int Amount;
    const char* Expected;
};

// The suffix follows from the digit count before rounding to one decimal, so 999999 stays in
// thousands and reads 1000.0K.
const std::vector<MoneyCase> MONEY_CASES = {
    {0, "0"},
    {-250, "-250"},
    {-1000000, "-1000000"},  // negative amounts are always plain digits
    {INT_MIN, "-2147483648"},
    {1, "1"},
    {9999, "9999"},
    {10000, "10.0K"},
    {10050, "10.1K"},        // 10.0500001 as a float: 10.05000 at 7 digits, then 10.1
    {12345, "12.3K"},
    {99999, "100.0K"},
    {999999, "1000.0K"},
    {1000000, "1.0M"},
    {1150000, "1.2M"},       // 1.1499999 as a float: 1.150000 at 7 digits, then 1.2
    {1250000, "1.3M"},
    {999999950, "1.0B"},     // 999999936 as a float counts ten digits
    {999999999, "1.0B"},     // becomes 1,000,000,000 as a float
    {2147483646, "2.1B"},
    {INT_MAX, "INF"},
};

TEST_F(MoneyFormatTest, ShortMoneyTextTable) {
    for (const MoneyCase& c : MONEY_CASES) {
        EXPECT_EQ(MoneyFormat::DefaultWithoutIcon(c.Amount), c.Expected) << c.Amount;
    }
}

TEST_F(MoneyFormatTest, DefaultAppendsTheIconTag) {
    EXPECT_EQ(MoneyFormat::Default(12345), "12.3K<sprite=0>");
    EXPECT_EQ(MoneyFormat::Default(0), "0<sprite=0>");
    EXPECT_EQ(MoneyFormat::Default(INT_MAX), "INF<sprite=0>");
}

TEST_F(MoneyFormatTest, DecimalCommaCultureAppliesOnlyToShortTexts) {
    Engine::Culture comma;
    comma.Name = "de-DE";
    comma.DecimalSeparator = ",";
    comma.GroupSeparator = ".";
    comma.MinusSign = "\xE2\x88\x92";  // plain digits keep the ASCII minus anyway
    Engine::Culture::SetCurrent(comma);

    EXPECT_EQ(MoneyFormat::DefaultWithoutIcon(12345), "12,3K");
    EXPECT_EQ(MoneyFormat::DefaultWithoutIcon(1150000), "1,2M");
    // Plain digits take no group separator either, although this culture sets one.
    EXPECT_EQ(MoneyFormat::DefaultWithoutIcon(1234), "1234");
    EXPECT_EQ(MoneyFormat::DefaultWithoutIcon(-250), "-250");
    EXPECT_EQ(MoneyFormat::DefaultWithoutIcon(-1000000), "-1000000");
}

}  // namespace
