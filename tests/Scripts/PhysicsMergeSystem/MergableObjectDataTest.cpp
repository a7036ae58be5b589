/*
 * Checks how part data is ordered, how the library finds it by level and category, and how a level
 * is read from an asset's name. The tests build their assets with Part, which sets the level and
 * category directly, and then compare, look up or rename them. The naming test carries state
 * along: the level read from one good name is what the bad names after it must leave alone.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"

#include <gtest/gtest.h>

#include "Support/AppFixture.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"

using Engine::LogLevel;
using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectData;
using PhysicsMergeSystem::MergableObjectLibrary;

namespace {

class MergableObjectDataTest : public TestSupport::AppFixture {
protected:
    MergableObjectData* Part(const std::string& name, int level, MergableObjectCategory category) {
        auto* data = MakeAsset<MergableObjectData>(name);
        data->Level = level;
        data->Category = category;
        return data;
    }
};

TEST_F(MergableObjectDataTest, OrderingByLevelThenCategory) {
    auto* wheel3 = Part("Wheel03", 3, MergableObjectCategory::Wheel);
    auto* otherWheel3 = Part("Wheel03b", 3, MergableObjectCategory::Wheel);
    auto* engine3 = Part("Engine03", 3, MergableObjectCategory::Engine);
    auto* body4 = Part("Body04", 4, MergableObjectCategory::Body);

    EXPECT_EQ(wheel3->CompareTo(wheel3), 0);
    EXPECT_EQ(wheel3->CompareTo(otherWheel3), 0);  // different assets, identical parts
    EXPECT_TRUE(wheel3->IsIdentical(otherWheel3));
    // Level decides first and category breaks ties, so the order here is engine 3, wheel 3, body
    // 4. A null argument counts as lower than a part.
    EXPECT_GT(wheel3->CompareTo(engine3), 0);
    EXPECT_LT(engine3->CompareTo(wheel3), 0);
    EXPECT_LT(wheel3->CompareTo(body4), 0);
    EXPECT_GT(body4->CompareTo(wheel3), 0);
    EXPECT_GT(wheel3->CompareTo(nullptr), 0);
    EXPECT_FALSE(wheel3->IsIdentical(engine3));
}

TEST_F(MergableObjectDataTest, LibraryReturnsTheFirstMatchingLiveEntry) {
    auto* library = MakeAsset<MergableObjectLibrary>("Library");
    auto* early = Part("EarlyWheel", 2, MergableObjectCategory::Wheel);
    auto* late = Part("LateWheel", 2, MergableObjectCategory::Wheel);
    auto* body = Part("Body01", 1, MergableObjectCategory::Body);
    library->Objects = {body, early, late};

    EXPECT_EQ(library->GetObjectData(2, MergableObjectCategory::Wheel), early);
    EXPECT_EQ(library->GetObjectData(1, MergableObjectCategory::Body), body);
    EXPECT_EQ(library->GetObjectData(1, MergableObjectCategory::Wheel), nullptr);
    EXPECT_EQ(library->GetObjectData(0, MergableObjectCategory::Body), nullptr);
    EXPECT_EQ(library->GetObjectData(-1, MergableObjectCategory::Body), nullptr);

    // The library's list still has the entry of the destroyed asset, so the lookup has to pass
    // over it and go on to the next match.
    App().Assets().Destroy(early);
    EXPECT_EQ(library->GetObjectData(2, MergableObjectCategory::Wheel), late);
}

TEST_F(MergableObjectDataTest, SetLevelReadsTheLastTwoDigitsOfTheName) {
    auto* data = Part("Wheel07", 1, MergableObjectCategory::Wheel);
    data->SetLevel();
    EXPECT_EQ(data->Level, 7);
    data->SetName("Body_12");
    data->SetLevel();
    EXPECT_EQ(data->Level, 12);

    // Each name lacks two digits at its end: too short, one digit, or a letter last. The level
    // must stay at the 12 read before, and clearing the log ties the error to the current name.
    for (const char* name : {"Body", "Body7", "7", "", "Body1x"}) {
        data->SetName(name);
        Logs().Clear();
        data->SetLevel();
        EXPECT_EQ(data->Level, 12) << name;
        EXPECT_TRUE(Logs().Has(LogLevel::Error, std::string("Part data name must end in two digits: ") + name)) << name;
    }
}

}  // namespace
