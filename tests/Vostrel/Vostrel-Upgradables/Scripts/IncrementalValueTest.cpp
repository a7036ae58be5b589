/*
 * Checks the number that an IncrementalValue gives for a level, for each way of computing it.
 * Every test fills in the fields of one kind and compares a table of levels with the results,
 * including levels below one and at the ends of the int range.
 */
#include "Vostrel/Vostrel-Upgradables/Scripts/IncrementalValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using Vostrel_Upgradables::Scripts::IncrementalValue;
using Type = IncrementalValue::IncrementType;

namespace {

struct LevelCase {
    int Level;
    float Expected;
};

// Names the level in the failure message, since one call checks many.
void ExpectLevels(const IncrementalValue& value, const std::vector<LevelCase>& cases) {
    for (const LevelCase& c : cases) {
        EXPECT_FLOAT_EQ(value.GetValueOnLevel(c.Level), c.Expected) << "level " << c.Level;
    }
}

// The formula is base * level * increment^(level - 1): level 3 gives 100 * 3 * 2.25 = 675, and
// level 0 gives 0.
TEST(IncrementalValueTest, ExponentialCountsTheLevelAsAFactor) {
    IncrementalValue value;
    value.Type = Type::Exponential;
    value.BaseValueExpo = 100;
    value.IncrementExpo = 1.5f;
    ExpectLevels(value, {{1, 100}, {2, 300}, {3, 675}, {4, 1350}, {0, 0}});
}

// The formula is base + increment * (level - 1), and it is not clamped: level -1 gives 10 + 5 * -2
// = 0.
TEST(IncrementalValueTest, LinearStepsFromLevelOne) {
    IncrementalValue value;
    value.Type = Type::Linear;
    value.BaseValueLinear = 10;
    value.IncrementLinear = 5;
    ExpectLevels(value, {{1, 10}, {2, 15}, {3, 20}, {0, 5}, {-1, 0}});
    // level - 1 is formed without overflow at the bottom of the range.
    EXPECT_FLOAT_EQ(value.GetValueOnLevel(INT_MIN), 10.0f + 5.0f * (static_cast<float>(INT_MIN) - 1.0f));
}

// Type is left at its default, which reads the list at level - 1, held between the first and last
// entry. An empty list gives 0.
TEST(IncrementalValueTest, ManualEntryClampsIntoTheList) {
    IncrementalValue value;
    value.ManualValues = {5, 10, 20};
    ExpectLevels(value, {{0, 5}, {1, 5}, {2, 10}, {3, 20}, {7, 20}, {INT_MIN, 5}, {INT_MAX, 20}});

    value.ManualValues.clear();
    ExpectLevels(value, {{0, 0}, {1, 0}, {5, 0}});
}

// Each known kind would give a nonzero result at level 1, so 0 shows that none of them was used.
TEST(IncrementalValueTest, UnknownTypeGivesZero) {
    IncrementalValue value;
    value.Type = static_cast<Type>(7);
    value.ManualValues = {5};
    value.BaseValueLinear = 3;
    value.BaseValueExpo = 3;
    EXPECT_EQ(value.GetValueOnLevel(1), 0.0f);
}

}  // namespace
