/*
 * Tests how saved slot levels become car stats. The fixture builds a small parts library and a
 * CarStatsSo with base values and three level assets; a test saves slot records, calls
 * InitializeStats and reads the result through Value(). That call reads the levels from the save
 * store, copies them to the level assets and adds the stats of the matching parts to the base. Top
 * speed loses a tenth of the weight, so the weight has to be known first. Records saved after a
 * call count only at the next one.
 */
#include "Scripts/CarSystem/CarStatsSo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"
#include "Support/AppFixture.h"
#include "Support/ThrowingSubscriber.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

using CarSystem::CarStat;
using CarSystem::CarStatsSo;
using Engine::LogLevel;
using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectData;
using PhysicsMergeSystem::MergableObjectLibrary;
using PhysicsMergeSystem::MergableObjectSaveData;
using Vostrel::Scripts::ReferenceValue::IntRef;

namespace {

class CarStatsSoTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Library = MakeAsset<MergableObjectLibrary>("Parts");
        Stats = MakeAsset<CarStatsSo>("CarStats");
        Stats->BaseStats = CarStat(50, 10, 2);
        Stats->MaxValues = CarStat(200, 100, 10);
        Stats->ObjectLibrary = Library;
        // Loops over the addresses of the members, so that the new assets land in Body, Wheel and
        // Engine themselves. LevelNotes sums the notifications of the three.
        for (IntRef** level : {&Body, &Wheel, &Engine}) {
            *level = MakeAsset<IntRef>("Level");
            (*level)->OnValueChanged.Add([this] { ++LevelNotes; });
        }
        Stats->BodyLevel = Body;
        Stats->WheelLevel = Wheel;
        Stats->EngineLevel = Engine;
        // Parts whose stats add up to (30, 40, 3) at body 2, wheel 1, engine 3.
        AddPart(2, MergableObjectCategory::Body, CarStat(10, 20, 1));
        AddPart(1, MergableObjectCategory::Wheel, CarStat(15, 5, 1));
        AddPart(3, MergableObjectCategory::Engine, CarStat(5, 15, 1));
    }

    // The library refers to the returned object, so a test can change its Stat later and the next
    // InitializeStats uses the new numbers.
    MergableObjectData* AddPart(int level, MergableObjectCategory category, CarStat stat) {
        auto* data = MakeAsset<MergableObjectData>("Part");
        data->Level = level;
        data->Category = category;
        data->Stat = stat;
        Library->Objects.emplace_back(data);
        return data;
    }

    static void SaveSlot(const std::string& name, int level, MergableObjectCategory category) {
        // Before :: the lookup considers only namespaces, types and templates, so the member named
        // Engine does not hide the Engine namespace here.
        Engine::Saves().SaveRecord(CarStatsSo::GetSaveKey(name), MergableObjectSaveData(level, category));
    }

    void SaveCar(int body, int wheel, int engine) {
        SaveSlot("Body", body, MergableObjectCategory::Body);
        SaveSlot("Wheel", wheel, MergableObjectCategory::Wheel);
        SaveSlot("Engine", engine, MergableObjectCategory::Engine);
    }

    void ExpectStats(float topSpeed, float weight, float acceleration) {
        EXPECT_FLOAT_EQ(Stats->Value().TopSpeed, topSpeed);
        EXPECT_FLOAT_EQ(Stats->Value().Weight, weight);
        EXPECT_FLOAT_EQ(Stats->Value().SpeedIncreaseAcceleration, acceleration);
    }

    MergableObjectLibrary* Library = nullptr;
    CarStatsSo* Stats = nullptr;
    IntRef* Body = nullptr;
    IntRef* Wheel = nullptr;
    IntRef* Engine = nullptr;
    int LevelNotes = 0;
};

// Weight is 10 + 40 = 50, acceleration 2 + 3 = 5, and top speed 50 + 30 less a tenth of the
// weight, so 75.
TEST_F(CarStatsSoTest, WorkedExample) {
    SaveCar(2, 1, 3);
    Stats->InitializeStats();
    EXPECT_EQ(Body->Value(), 2);
    EXPECT_EQ(Wheel->Value(), 1);
    EXPECT_EQ(Engine->Value(), 3);
    ExpectStats(50 + 30 - 0.1f * 50, 50, 5);
    EXPECT_EQ(Stats->Value(), CarStat(75, 50, 5));
}

// Without records the levels read as 0, for which the library has no part, and top speed is 50 - 1
// = 49. The level assets still notify once each.
TEST_F(CarStatsSoTest, FreshInstallGivesTheClampedBaseStats) {
    Stats->InitializeStats();
    EXPECT_EQ(Body->Value(), 0);
    EXPECT_EQ(Wheel->Value(), 0);
    EXPECT_EQ(Engine->Value(), 0);
    EXPECT_EQ(LevelNotes, 3);
    ExpectStats(50 - 0.1f * 10, 10, 2);
    for (const char* key : {"Body_Level_", "Wheel_Level_", "Engine_Level_"}) {
        EXPECT_TRUE(Logs().Has(LogLevel::Info, std::string("Save key not found: ") + key)) << key;
    }
}

TEST_F(CarStatsSoTest, EmptyOrUnknownSlotLevelsAddNothing) {
    SaveCar(-1, 1, 9);  // body slot empty; no engine part of level 9
    Stats->InitializeStats();
    EXPECT_EQ(Body->Value(), -1);
    EXPECT_EQ(Engine->Value(), 9);
    // Only the wheels (15, 5, 1) count.
    ExpectStats(50 + 15 - 0.1f * 15, 15, 3);
}

// The weight is clamped before the penalty is taken: 10 - 30 gives 0, so top speed is 40 + 5 = 45
// and does not gain 2. The floor of 15 applies after the penalty: 10 - 1 = 9 becomes 15.
// Acceleration 1 - 3 = -2 becomes 0.01.
TEST_F(CarStatsSoTest, ClampsOnWeightTopSpeedAndAcceleration) {
    struct Case {
        CarStat Base;
        CarStat Part;
        CarStat Expected;
    };
    const std::vector<Case> cases = {
        // Weight below 0 is 0, and the top speed loses nothing to it.
        {CarStat(40, 10, 2), CarStat(5, -30, 0), CarStat(45, 0, 2)},
        // Top speed equal to the minimum after the weight penalty, and below it.
        {CarStat(16, 10, 2), CarStat(0, 0, 0), CarStat(15, 10, 2)},
        {CarStat(10, 10, 2), CarStat(0, 0, 0), CarStat(15, 10, 2)},
        {CarStat(30, 0, 2), CarStat(-20, 0, 0), CarStat(15, 0, 2)},
        // Acceleration at least 0.01.
        {CarStat(50, 0, 1), CarStat(0, 0, -3), CarStat(50, 0, 0.01f)},
        {CarStat(50, 0, 0.005f), CarStat(0, 0, 0), CarStat(50, 0, 0.01f)},
    };
    // Dropping the fixture's parts leaves the wheel as the one source of part stats; level 0 for
    // body and engine matches nothing.
    Library->Objects.clear();
    auto* wheel = AddPart(1, MergableObjectCategory::Wheel, CarStat());
    SaveCar(0, 1, 0);
    for (const Case& c : cases) {
        Stats->BaseStats = c.Base;
        wheel->Stat = c.Part;
        Stats->InitializeStats();
        EXPECT_FLOAT_EQ(Stats->Value().TopSpeed, c.Expected.TopSpeed);
        EXPECT_FLOAT_EQ(Stats->Value().Weight, c.Expected.Weight);
        EXPECT_FLOAT_EQ(Stats->Value().SpeedIncreaseAcceleration, c.Expected.SpeedIncreaseAcceleration);
    }
}

// Null adds nothing. The category is not checked either: the body asset passed in last place still
// adds its 1 to the base acceleration of 2. Top speed takes the finished weight as an argument, so
// 30 costs 3.
TEST_F(CarStatsSoTest, CalculationsTakeAnyMissingPart) {
    auto* body = Library->GetObjectData(2, MergableObjectCategory::Body);
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(Stats->CalculateWeight(nullptr, nullptr, nullptr), 10);
    EXPECT_FLOAT_EQ(Stats->CalculateWeight(body, nullptr, nullptr), 30);
    EXPECT_FLOAT_EQ(Stats->CalculateTopSpeed(body, nullptr, nullptr, 30), 50 + 10 - 3);
    EXPECT_FLOAT_EQ(Stats->CalculateSpeedIncrease(nullptr, nullptr, body), 3);
}

TEST_F(CarStatsSoTest, OnlyTheThreeFixedSlotNamesAreRead) {
    SaveSlot("Chassis", 2, MergableObjectCategory::Body);
    SaveSlot("body", 2, MergableObjectCategory::Body);
    // The category is fixed by the key: an engine record under the body key reads as a body.
    SaveSlot("Body", 2, MergableObjectCategory::Engine);
    Stats->InitializeStats();
    EXPECT_EQ(Body->Value(), 2);
    ExpectStats(50 + 10 - 0.1f * 30, 30, 3);
}

TEST_F(CarStatsSoTest, UnreadableSlotRecordCountsAsLevelZero) {
    SaveCar(2, 1, 3);
    // Has to follow SaveCar, whose good wheel record it overwrites. The temporary stream closes at
    // the end of the statement, so the text is written out before InitializeStats reads it.
    std::ofstream(DataFolder() / "Wheel_Level_", std::ios::binary) << "{\"Category\":\"Turbo\",\"Level\":1}";
    Stats->InitializeStats();
    EXPECT_EQ(Wheel->Value(), 0);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Save data unreadable: Wheel_Level_: not a readable record"));
    // Body (10, 20, 1) and engine (5, 15, 1).
    ExpectStats(50 + 15 - 0.1f * 45, 45, 4);
}

// Writing an unchanged level notifies as well: two runs over three level assets give six notes.
TEST_F(CarStatsSoTest, ComputingTwiceGivesEqualStatsAndNotifiesAgain) {
    SaveCar(2, 1, 3);
    Stats->InitializeStats();
    const CarStat first = Stats->Value();
    Stats->InitializeStats();
    EXPECT_EQ(Stats->Value(), first);
    EXPECT_EQ(LevelNotes, 6);

    // Each computation reads the store anew.
    SaveSlot("Engine", -1, MergableObjectCategory::Engine);
    Stats->InitializeStats();
    ExpectStats(50 + 25 - 0.1f * 35, 35, 4);
}

// The exception is logged once, with the name of the subscriber's object as context, and does not
// leave InitializeStats.
TEST_F(CarStatsSoTest, AFailingLevelObserverStopsNeitherTheOtherLevelsNorTheStats) {
    SaveCar(2, 1, 3);
    auto* thrower = App().CreateObject("Thrower")->AddComponent<TestSupport::ThrowingSubscriber>();
    Body->OnValueChanged.Add(thrower, &TestSupport::ThrowingSubscriber::Throw);
    Stats->InitializeStats();
    EXPECT_EQ(Wheel->Value(), 1);
    EXPECT_EQ(Engine->Value(), 3);
    EXPECT_EQ(Stats->Value(), CarStat(75, 50, 5));
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{TestSupport::ThrowingSubscriber::FAILURE});
    EXPECT_EQ(Logs().Entries().back().Context, "Thrower");
}

// Body level 2 still selects its part when no asset is there to receive the level. Without the
// library no part can be found, so only the base stats remain.
TEST_F(CarStatsSoTest, MissingLevelAssetsAndLibraryAreTolerated) {
    SaveCar(2, 1, 3);
    Stats->BodyLevel = nullptr;
    Stats->InitializeStats();
    ExpectStats(75, 50, 5);  // the loaded level is used directly
    Stats->ObjectLibrary = nullptr;
    Stats->InitializeStats();
    ExpectStats(50 - 0.1f * 10, 10, 2);
}

TEST(CarStatsSoKeyTest, SaveKeyAppendsTheSuffix) {
    EXPECT_EQ(CarStatsSo::GetSaveKey("Body"), "Body_Level_");
    EXPECT_EQ(CarStatsSo::GetSaveKey(""), "_Level_");
}

}  // namespace
