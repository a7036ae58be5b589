// The part price: the buy count, its save, and the price rounding and clamps.
#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "GarageFixture.h"

namespace GarageTest {
namespace {

using Vostrel_Upgradables::Scripts::IncrementalValue;

class PriceTest : public GarageFixture {
protected:
    // Builds a price curve from listed values. With a single value the first purchase costs that
    // value, so a test can feed one number into the rounding.
    static IncrementalValue Manual(std::vector<float> values) {
        IncrementalValue v;
        v.Type = IncrementalValue::IncrementType::ManualEntry;
        v.ManualValues = std::move(values);
        return v;
    }
};

TEST_F(PriceTest, APurchaseCountsSavesAndSetsTheNextPrice) {
    LoadGarage();
    // The count starts at 1, not 0: it is the number of the purchase that comes next.
    EXPECT_EQ(G.Price->BuyCount(), 1);
    EXPECT_EQ(G.Buyer->GetCost(), 100);
    // One call has to update the count, the file, the buyer's cost and its label.
    G.Price->IncrementBuyCount();
    EXPECT_EQ(G.Price->BuyCount(), 2);
    EXPECT_EQ(Saved("BuyObjectCostData"), "2");
    EXPECT_EQ(G.Buyer->GetCost(), 150);
    EXPECT_EQ(G.Buyer->CostText->Text(), "150");
}

TEST_F(PriceTest, TheSavedCountIsLoadedAtCreation) {
    MakeAssets();
    // Written between the two halves of LoadGarage, because the count is read when the scene
    // creates its objects; a later write would not be seen.
    WriteFile("BuyObjectCostData", Bom("5"));
    LoadMadeGarage();
    EXPECT_EQ(G.Price->BuyCount(), 5);
    // The prices seen here fit steps of 50: 100 for count 1, 150 for count 2 and 100 + 4 x 50 =
    // 300 for count 5.
    EXPECT_EQ(G.Buyer->GetCost(), 300);
}

struct PriceCase {
    const char* Name;
    float Value;
    int Price;
};
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.Name; }

class PriceRounding : public PriceTest, public ::testing::WithParamInterface<PriceCase> {};

// A half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Negative values end at 0.
// Values too large, and one that is not a number, end at 2147483646, one below the largest int.
TEST_P(PriceRounding, IsRoundedHalfToEvenAndClamped) {
    TestSupport::GarageOptions options;
    options.Cost = Manual({GetParam().Value});
    LoadGarage(options);
    EXPECT_EQ(G.Buyer->GetCost(), GetParam().Price);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriceRounding,
    ::testing::Values(PriceCase{"TwoAndAHalf", 2.5f, 2}, PriceCase{"ThreeAndAHalf", 3.5f, 4},
                      PriceCase{"JustBelowHalf", 2.49f, 2}, PriceCase{"Negative", -40.0f, 0},
                      PriceCase{"MinusHalf", -0.5f, 0}, PriceCase{"Huge", 1e12f, 2147483646},
                      PriceCase{"Infinite", std::numeric_limits<float>::infinity(), 2147483646},
                      PriceCase{"MinusInfinite", -std::numeric_limits<float>::infinity(), 0},
                      PriceCase{"NotANumber", std::numeric_limits<float>::quiet_NaN(), 2147483646}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PriceTest, TheBuyCountSaturatesAtTheTopOfTheRange) {
    MakeAssets();
    WriteFile("BuyObjectCostData", Bom("2147483647"));
    LoadMadeGarage();
    // The count is already the largest int, so adding 1 would be signed overflow, which is
    // undefined in C++. It has to stay put, and the same number is saved.
    G.Price->IncrementBuyCount();
    EXPECT_EQ(G.Price->BuyCount(), INT_MAX);
    EXPECT_EQ(Saved("BuyObjectCostData"), "2147483647");
    EXPECT_EQ(G.Buyer->GetCost(), 2147483646);
}

struct CountFileCase {
    const char* Name;
    std::string Content;
};
void PrintTo(const CountFileCase& c, std::ostream* os) { *os << c.Name; }

class BadCountFile : public PriceTest, public ::testing::WithParamInterface<CountFileCase> {};

// Text that is no number and counts below 1 both fall back to 1, so the price is that of a new
// game, 100.
TEST_P(BadCountFile, CountsAsTheFirstPurchase) {
    MakeAssets();
    // The content is written as given, without the byte-order mark the other tests put in front.
    WriteFile("BuyObjectCostData", GetParam().Content);
    LoadMadeGarage();
    EXPECT_EQ(G.Price->BuyCount(), 1);
    EXPECT_EQ(G.Buyer->GetCost(), 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCountFile,
                         ::testing::Values(CountFileCase{"Garbage", "lots"}, CountFileCase{"Zero", "0"},
                                           CountFileCase{"Negative", "-3"}, CountFileCase{"Empty", ""}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace GarageTest
