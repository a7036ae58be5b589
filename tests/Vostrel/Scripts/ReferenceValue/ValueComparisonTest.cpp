// The comparison rules shared by value observers and event listeners.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "Engine/Core/MissingObjectError.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ReferenceValue/StringRef.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"
#include "Vostrel/Scripts/ReferenceValue/ValueComparison.h"

using namespace Vostrel::Scripts::ReferenceValue;
using Rule = NumberValueComparisonRule;

namespace {

// A quiet NaN compares false with everything, itself included, so it shows up any rule built by
// negating another one.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// The smallest positive float. Floats this close to zero are evenly spaced, so 7 * TINY and 8 *
// TINY are exact and can probe a limit precisely.
constexpr float TINY = std::numeric_limits<float>::denorm_min();

// Kept in the order of the enumeration values 0 to 4, because the integer table below uses the
// same index for the rule and for its expected column.
const Rule ALL_RULES[] = {Rule::LessThan, Rule::LessOrEqual, Rule::EqualTo, Rule::GreaterOrEqual, Rule::GreaterThan};

// Pins the numbers behind the names: reordering the enumerators would change what a stored number
// means, though all code using the names would still compile.
TEST(ValueComparisonRules, EnumerationsHaveTheirSceneDataValues) {
    EXPECT_EQ(static_cast<int>(Rule::LessThan), 0);
    EXPECT_EQ(static_cast<int>(Rule::LessOrEqual), 1);
    EXPECT_EQ(static_cast<int>(Rule::EqualTo), 2);
    EXPECT_EQ(static_cast<int>(Rule::GreaterOrEqual), 3);
    EXPECT_EQ(static_cast<int>(Rule::GreaterThan), 4);
    EXPECT_EQ(static_cast<int>(BoolValueComparisonRule::True), 0);
    EXPECT_EQ(static_cast<int>(BoolValueComparisonRule::False), 1);
}

TEST(ValueComparisonRules, NumberRulesOnIntegersAndNumbers) {
    struct Case {
        int Left, Right;
        bool Expected[5];  // LessThan, LessOrEqual, EqualTo, GreaterOrEqual, GreaterThan
    };
    const Case cases[] = {
        {1, 2, {true, true, false, false, false}},
        {2, 2, {false, true, true, true, false}},
        {3, 2, {false, false, false, true, true}},
        {-5, 4, {true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        for (int r = 0; r < 5; ++r) {
            SCOPED_TRACE(testing::Message() << c.Left << " rule " << r << " " << c.Right);
            EXPECT_EQ(ValueComparison::CompareNumbers(c.Left, c.Right, ALL_RULES[r]), c.Expected[r]);
            // Adding a half to both sides keeps their order and moves the case to float arguments.
            // The sums are exact, for example -5 and 4 become -4.5 and 4.5, so the same expected
            // column applies.
            EXPECT_EQ(ValueComparison::CompareNumbers(static_cast<float>(c.Left) + 0.5f,
                                                      static_cast<float>(c.Right) + 0.5f, ALL_RULES[r]),
                      c.Expected[r]);
        }
    }
}

// -1 and 5 lie just outside the valid 0 to 4. Clamping would be noticed: -1 taken as LessThan
// would hold for 1 and 2, and 5 taken as GreaterThan would hold for 2.0 and 1.0.
TEST(ValueComparisonRules, RulesOutsideTheEnumerationNeverHold) {
    for (int raw : {-1, 5, 99}) {
        SCOPED_TRACE(raw);
        const auto rule = static_cast<Rule>(raw);
        EXPECT_FALSE(ValueComparison::CompareNumbers(1, 1, rule));
        EXPECT_FALSE(ValueComparison::CompareNumbers(1, 2, rule));
        EXPECT_FALSE(ValueComparison::CompareNumbers(1.0f, 1.0f, rule));
        EXPECT_FALSE(ValueComparison::CompareNumbers(2.0f, 1.0f, rule));
    }
}

// LessOrEqual and GreaterOrEqual must be false too, so neither can be written as the negation of
// the opposite strict rule: !(NaN > 1) would be true.
TEST(ValueComparisonRules, NotANumberOnEitherSideMakesEveryRuleFalse) {
    for (Rule rule : ALL_RULES) {
        SCOPED_TRACE(static_cast<int>(rule));
        EXPECT_FALSE(ValueComparison::CompareNumbers(NaN, 1.0f, rule));
        EXPECT_FALSE(ValueComparison::CompareNumbers(1.0f, NaN, rule));
        EXPECT_FALSE(ValueComparison::CompareNumbers(NaN, NaN, rule));
    }
}

// The tolerance grows with the operands. At 1 a difference of 0.0000005 is within a millionth and
// 0.000002 is not; at 100 the allowance is about 0.0001, so 0.00005 passes and 0.0002 fails.
TEST(ValueComparisonRules, NumbersAreEqualWithinAMillionthOrNearZeroWithinEightSmallest) {
    struct Case {
        float Left, Right;
        bool Equal;
    };
    // Against zero a relative tolerance shrinks to nothing, so the fixed limit of eight smallest
    // steps takes over. It is exclusive: seven steps are equal, eight are not, and 1e-30 is
    // already far too large.
    const Case cases[] = {
        {1.0f, 1.0000005f, true},
        {1.0f, 1.000002f, false},
        {100.0f, 100.00005f, true},
        {100.0f, 100.0002f, false},
        {-100.0f, -100.00005f, true},
        {0.0f, 0.0f, true},
        {0.0f, TINY, true},
        {0.0f, 7 * TINY, true},
        {0.0f, 8 * TINY, false},
        {0.0f, 1e-30f, false},
        {0.0f, -0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Left << " vs " << c.Right);
        EXPECT_EQ(ValueComparison::NumbersEqual(c.Left, c.Right), c.Equal);
        // Equality must not depend on the order of the sides, so the tolerance cannot be taken
        // from the left operand alone.
        EXPECT_EQ(ValueComparison::NumbersEqual(c.Right, c.Left), c.Equal);
        EXPECT_EQ(ValueComparison::CompareNumbers(c.Left, c.Right, Rule::EqualTo), c.Equal);
    }
}

// Unlike the number rules, an unknown flag rule still decides something: 2 and -3 behave just like
// False, whose value is 1.
TEST(ValueComparisonRules, FlagRuleFalseCoversEveryValueButTrue) {
    EXPECT_TRUE(ValueComparison::CompareFlag(true, BoolValueComparisonRule::True));
    EXPECT_FALSE(ValueComparison::CompareFlag(false, BoolValueComparisonRule::True));
    for (int raw : {1, 2, -3}) {
        SCOPED_TRACE(raw);
        const auto rule = static_cast<BoolValueComparisonRule>(raw);
        EXPECT_TRUE(ValueComparison::CompareFlag(false, rule));
        EXPECT_FALSE(ValueComparison::CompareFlag(true, rule));
    }
}

class ValueComparisonEvaluate : public TestSupport::AppFixture {};

TEST_F(ValueComparisonEvaluate, EachKindUsesItsOwnRightSide) {
    auto* i = MakeAsset<IntRef>("I");
    auto* f = MakeAsset<FloatRef>("F");
    auto* f01 = MakeAsset<Float01Ref>("F01");
    auto* b = MakeAsset<BoolRef>("B");
    // One comparison is changed step by step through the whole test, so each expectation depends
    // on the assignments before it.
    ValueComparison c;
    c.NumberRule = Rule::EqualTo;
    c.Int = 3;
    c.Float = 2.5f;
    c.Float01 = 0.25f;
    i->SetValue(3);
    f->SetValue(2.5f);
    f01->SetValue(0.25f);
    EXPECT_EQ(c.Evaluate(i), std::optional<bool>(true));
    EXPECT_EQ(c.Evaluate(f), std::optional<bool>(true));
    EXPECT_EQ(c.Evaluate(f01), std::optional<bool>(true));
    // No conversion between the kinds: an integer is not compared with the number constant.
    c.Int = 2;
    c.Float = 3.0f;
    // The asset still holds 3, which would equal the new Float constant; false shows that Int, now
    // 2, was read. The 0..1 asset is unaffected, as Float01 is still 0.25.
    EXPECT_EQ(c.Evaluate(i), std::optional<bool>(false));
    EXPECT_EQ(c.Evaluate(f01), std::optional<bool>(true));

    // Flags: the rule, or with value assets the equality with the other flag.
    c.BoolRule = BoolValueComparisonRule::False;
    EXPECT_EQ(c.Evaluate(b), std::optional<bool>(true));
    b->SetValue(true);
    EXPECT_EQ(c.Evaluate(b), std::optional<bool>(false));
    auto* other = MakeAsset<BoolRef>("Other");
    c.UseValueAssets = true;
    c.BoolAsset = other;
    // The observed flag is true and the other one has not been written, so it still reads false
    // and the two differ.
    EXPECT_EQ(c.Evaluate(b), std::optional<bool>(false));
    other->SetValue(true);
    // Both flags are now true. BoolRule is still False and would give false here, so the result
    // can only come from comparing the assets.
    EXPECT_EQ(c.Evaluate(b), std::optional<bool>(true));

    // With value assets the constants are not read.
    auto* rightInt = MakeAsset<IntRef>("RightInt");
    auto* rightFloat = MakeAsset<FloatRef>("RightFloat");
    auto* rightUnit = MakeAsset<Float01Ref>("RightUnit");
    c.IntAsset = rightInt;
    c.FloatAsset = rightFloat;
    c.Float01Asset = rightUnit;
    // The right sides are chosen so that every result is the opposite of what the constants 2, 3.0
    // and 0.25 would give: 3 equals 3, 2.5 equals 2.5, but 0.25 does not equal 0.5.
    rightInt->SetValue(3);
    rightFloat->SetValue(2.5f);
    rightUnit->SetValue(0.5f);
    EXPECT_EQ(c.Evaluate(i), std::optional<bool>(true));
    EXPECT_EQ(c.Evaluate(f), std::optional<bool>(true));
    EXPECT_EQ(c.Evaluate(f01), std::optional<bool>(false));
}

// An empty optional means "not comparable", which callers must keep apart from false. The kind is
// decided before the right side is looked up, otherwise the unset assets would throw here.
TEST_F(ValueComparisonEvaluate, OtherKindsAndAbsentReferencesAreNotCompared) {
    ValueComparison c;
    c.UseValueAssets = true;  // even then nothing is read
    EXPECT_EQ(c.Evaluate(nullptr), std::nullopt);
    EXPECT_EQ(c.Evaluate(MakeAsset<TransformRef>("T")), std::nullopt);
    EXPECT_EQ(c.Evaluate(MakeAsset<StringRef>("S")), std::nullopt);
}

TEST_F(ValueComparisonEvaluate, AMissingRightSideAssetIsAMissingObjectError) {
    ValueComparison c;
    c.UseValueAssets = true;
    auto* gone = MakeAsset<FloatRef>("Gone");
    // Covers both ways of being missing: this asset was set and then destroyed, while the right
    // sides for the other three kinds were never set.
    c.FloatAsset = gone;
    App().Assets().Destroy(gone);
    const RefValue* observed[] = {MakeAsset<IntRef>("I"), MakeAsset<FloatRef>("F"), MakeAsset<Float01Ref>("F01"),
                                  MakeAsset<BoolRef>("B")};
    for (const RefValue* r : observed) {
        SCOPED_TRACE(r->Name());
        EXPECT_THROW(c.Evaluate(r), Engine::MissingObjectError);
    }
    // The loop above has already required this call to throw; here only the text matters. It names
    // the observed asset and the type of the missing right side.
    try {
        c.Evaluate(observed[0]);
    } catch (const Engine::MissingObjectError& e) {
        EXPECT_STREQ(e.what(), "Comparison of 'I' has no IntRef to compare with");
    }
}

}  // namespace
