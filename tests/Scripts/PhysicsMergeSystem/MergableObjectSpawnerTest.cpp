// Spawning in tiers: purchases, the tier upgrade, the tutorial's spawns, and
// the rules once every tier is done.
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Pool/ObjectPool.h"
#include "GarageFixture.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawnData.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace GarageTest {
namespace {

using PhysicsMergeSystem::MergableObjectSpawnData;
using PhysicsMergeSystem::MergableObjectSpawner;

// Checks which parts the spawner brings and what a spawn does to the tier counts, the table and
// the slots. A tier is given by its level, the number of spawns that completes it and the number
// already made; the saved count is kept under a key ending in the tier's level. Spawning adds a
// part, counts it, and on completing the tier replaces lower parts by parts of the next tier's
// level. Tests that start from saved counts or from a running tutorial set these between making
// the assets and loading the garage. The parameterized tests cover undone purchases, drag
// permission on the spawn paths and unreadable count files.
class SpawnerTest : public GarageFixture {
protected:
    static TestSupport::GarageOptions WithTiers(std::vector<MergableObjectSpawnData> tiers) {
        // Keeps the default options and replaces the tiers alone, so a test can change further
        // options, such as the merge delay, on the result.
        TestSupport::GarageOptions o;
        o.Tiers = std::move(tiers);
        return o;
    }
};

TEST_F(SpawnerTest, WithNoSavedDataTheFirstTierIsCurrentAndTheTableStartsEmpty) {
    LoadGarage();
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), 0);
    EXPECT_EQ(G.Buyer->GetCost(), 100);
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
    int missing = 0;
    // Adds 1 for a matching line and 0 otherwise. Exactly one is expected: a missing table is
    // normal on a first start, so it is reported as information and not repeated.
    for (const std::string& w : Logs().Texts(Engine::LogLevel::Info)) missing += w == "Save key not found: MergeAreaObjList";
    EXPECT_EQ(missing, 1);
}

TEST_F(SpawnerTest, SpawnedPartsLieWithinTheSpawnAreaAtSpawnHeight) {
    LoadGarage();
    // The positions are random, so many are drawn. The height does not vary and is compared
    // exactly.
    for (int i = 0; i < 40; ++i) {
        const Engine::Vector3 p = G.Spawner->GetRandomPosition();
        EXPECT_LE(std::fabs(p.x), Options.SpawnAreaSize.x);
        EXPECT_LE(std::fabs(p.z), Options.SpawnAreaSize.y);
        EXPECT_EQ(p.y, Options.SpawnHeight);
    }
    const Engine::Bounds outline = G.Spawner->SpawnAreaOutline();
    EXPECT_TRUE(Engine::Vector3::ApproxEqual(outline.Size(), {4.0f, 0.15f, 4.0f}));
}

TEST_F(SpawnerTest, ThePurchaseThatCompletesATierUpgradesTheTableAndTheSlots) {
    MakeAssets(WithTiers({{1, 3, 0}, {2, 100, 0}}));
    // Two of the three spawns are already made, so the tier is still current after loading and the
    // next spawn completes it.
    WriteFile("ObjSpawnData1", Bom("2"));
    LoadMadeGarage();
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), 0);
    MergableObject* tableWheel = PlacePart(WHEEL, 1, {-1.0f, 0, -1.0f});
    MergableObject* tableBody = PlacePart(BODY, 3, {1.0f, 0, -1.0f});
    MergableObject* slotEngine = PartInSlot(ENGINE, 1);
    // Positions are copied now, because replacements must appear where the old parts were and the
    // old parts are switched off by then.
    const Engine::Vector3 wheelAt = tableWheel->GetTransform().Position();
    const Engine::Vector3 engineAt = slotEngine->GetTransform().Position();
    std::vector<int> engineSlotLevels;
    G.Slot(ENGINE)->OnObjectChanged.Add([&] { engineSlotLevels.push_back(Assets.SlotLevels.at(ENGINE)->Value()); });
    // Filling the slot above may already have raised this event, so the upgrade's share is
    // measured as a difference.
    const int dropsBefore = EventCount("ObjectDroppedOnStatHolder");

    G.Spawner->SpawnObject();

    EXPECT_EQ(Saved("ObjSpawnData1"), "3");
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), 1);
    // The body of level 3 stays; the level-1 wheel and the just-spawned part become level 2, at the end of the list.
    const auto table = TestSupport::TableParts(Assets);
    // Replaced parts leave the list and their successors join at its end. The body was placed
    // second but comes first now, since the wheel ahead of it was replaced.
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], tableBody);
    EXPECT_EQ(table[1]->Data.Get(), Assets.Data(WHEEL, 2));
    EXPECT_TRUE(Engine::Vector3::ApproxEqual(table[1]->GetTransform().Position(), wheelAt, 1e-4f));
    EXPECT_EQ(table[2]->GetLevel(), 2);
    EXPECT_FALSE(tableWheel->Object().ActiveSelf());
    // The slot: the new part in place of the old, saved level 2, passing through -1.
    MergableObject* newEngine = G.Slot(ENGINE)->CurrentObject();
    ASSERT_NE(newEngine, nullptr);
    EXPECT_EQ(newEngine->Data.Get(), Assets.Data(ENGINE, 2));
    EXPECT_TRUE(Engine::Vector3::ApproxEqual(newEngine->GetTransform().Position(), engineAt, 1e-4f));
    EXPECT_FALSE(slotEngine->Object().ActiveSelf());
    // Listeners hear three changes and read 2, -1 and 2. The -1 in the middle is the old part
    // leaving, so a listener must not take it for the final state.
    EXPECT_EQ(engineSlotLevels, (std::vector<int>{2, -1, 2}));
    EXPECT_EQ(EventCount("ObjectDroppedOnStatHolder") - dropsBefore, 2);
    EXPECT_EQ(Saved("Engine_Level_"), "{\"Category\":\"Engine\",\"Level\":2}");
    // Further purchases spawn at the new tier's level.
    G.Spawner->SpawnObject();
    EXPECT_EQ(TestSupport::TableParts(Assets).back()->GetLevel(), 2);
    // The new tier counts from its own start under its own key. The first tier's count stays at 3.
    EXPECT_EQ(Saved("ObjSpawnData2"), "1");
}

TEST_F(SpawnerTest, FailingObserversStopNeitherThePurchaseNorItsCountsNorTheTierUpgrade) {
    LoadGarage(WithTiers({{1, 2, 0}, {2, 100, 0}}));
    Vostrel::Scripts::Manager::BalanceManager::SetBalance(1000);
    // Subscribed once the garage is loaded and so behind the loader, which still hears the list
    // changes and saves them. What comes after a notification in the purchase is put to the test
    // here: counting, saving and upgrading.
    FailingObserverOf(Assets.TableList->OnValueChanged);
    FailingObserverOf(MergableObjectSpawner::ObjectSpawned());

    G.Buyer->AttemptToBuy();
    G.Buyer->AttemptToBuy();

    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 1000 - 100 - 150);
    EXPECT_EQ(Saved("BuyObjectCostData"), "3");
    EXPECT_EQ(Saved("ObjSpawnData1"), "2");
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), 1);
    EXPECT_EQ(G.Spawner->SpawnedItemCount(), 2);
    // The tier upgrade replaced both parts by level-2 parts, and the table was saved so.
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 2u);
    for (MergableObject* p : table) EXPECT_EQ(p->GetLevel(), 2);
    // Counts the active parts in the whole scene, not just in the list, so a replaced part left
    // behind on the table would be noticed.
    EXPECT_EQ(TestSupport::ActiveParts(App()).size(), 2u);
    std::string saved = "[";
    for (MergableObject* p : table) {
        if (saved.size() > 1) saved += ",";
        saved += "{\"Category\":\"" + std::string(PhysicsMergeSystem::CategoryName(p->GetCategory())) + "\",\"Level\":2}";
    }
    EXPECT_EQ(Saved("MergeAreaObjList"), saved + "]");
    ExpectOnlyThrowerFailures(1);
}

TEST_F(SpawnerTest, TheTierUpgradeLeavesHeldAndMergingPartsAlone) {
    TestSupport::GarageOptions options = WithTiers({{1, 1, 0}, {2, 100, 0}});
    // Long enough for the merge to be still pending while another part is picked up and the spawn
    // completes the tier.
    options.MergeDelay = 2.0f;
    LoadGarage(options);
    MergableObject* a = PlacePart(WHEEL, 1, {-1.5f, 0, -1.5f});
    MergableObject* b = PlacePart(WHEEL, 1, {0.0f, 0, -1.5f});
    MergableObject* held = PlacePart(BODY, 1, {1.5f, 0, 1.5f});
    MergableObject* lying = PlacePart(ENGINE, 1, {-1.5f, 0, 1.5f});
    DragPartTo(*a, b->GetTransform().Position());
    ASSERT_TRUE(a->IsMergePending());
    Pointer->Press(TestSupport::PartTop(*held, Options));
    ASSERT_TRUE(held->IsDragging());

    G.Spawner->SpawnObject();  // completes the first tier

    EXPECT_TRUE(a->Object().ActiveSelf());
    EXPECT_TRUE(b->Object().ActiveSelf());
    EXPECT_TRUE(held->Object().ActiveSelf());
    EXPECT_TRUE(held->IsDragging());
    EXPECT_FALSE(lying->Object().ActiveSelf());
    Pointer->Release();
    // Runs past the 2 s delay. The list was a, b, held, lying, then the spawned part. The upgrade
    // takes out the last two and appends their successors, then the merge takes out a and b and
    // appends the wheel. That leaves held first with level 1, followed by three parts of level 2.
    RunSeconds(2.1f);
    std::vector<int> levels;
    for (MergableObject* p : TestSupport::TableParts(Assets)) levels.push_back(p->GetLevel());
    // held (still level 1), the replaced engine, the spawned part, then the merged wheel
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 2, 2}));
    EXPECT_EQ(TestSupport::TableParts(Assets).back()->Data.Get(), Assets.Data(WHEEL, 2));
}

TEST_F(SpawnerTest, OnceEveryTierIsDonePartsKeepComingAtTheLastTiersLevel) {
    MakeAssets(WithTiers({{1, 2, 0}, {3, 1, 0}}));
    WriteFile("ObjSpawnData1", Bom("2"));
    WriteFile("ObjSpawnData3", Bom("1"));
    LoadMadeGarage();
    // An index equal to the number of tiers means that none is current. Both saved counts have
    // reached their tiers' goals, 2 and 1.
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), 2);
    MergableObject* old = PlacePart(BODY, 1, {0, 0, 0});
    for (int i = 0; i < 3; ++i) G.Spawner->SpawnObject();
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 4u);
    EXPECT_EQ(table[0], old);  // no upgrade
    for (std::size_t i = 1; i < table.size(); ++i) {
        EXPECT_EQ(table[i]->GetLevel(), 3);
        EXPECT_TRUE(table[i]->CanDrag());
    }
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), 2);
    EXPECT_EQ(G.Spawner->SpawnedItemCount(), 3);
    // Spawns after the last tier still add to the spawner's total, but the finished tier's saved
    // count does not move.
    EXPECT_EQ(Saved("ObjSpawnData3"), "1");
}

TEST_F(SpawnerTest, ASpawnerWithoutTiersLogsAnErrorAndSpawnsNothing) {
    ErrorsExpected = true;
    LoadGarage(WithTiers({}));
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, MergableObjectSpawner::NO_TIERS_ERROR));
    // Loading has logged the same error already. Clearing the log makes the next check prove that
    // the spawn attempt reports it too.
    Logs().Clear();
    G.Spawner->SpawnObject();
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, MergableObjectSpawner::NO_TIERS_ERROR));
    EXPECT_TRUE(TestSupport::TableParts(Assets).empty());
}

// A purchase whose part cannot be spawned is undone: the price back on the
// balance, the purchase count and the price back where they were.
struct UnspawnableCase {
    const char* Name;
    std::vector<MergableObjectSpawnData> Tiers;
};
void PrintTo(const UnspawnableCase& c, std::ostream* os) { *os << c.Name; }

class UnspawnablePurchase : public SpawnerTest, public ::testing::WithParamInterface<UnspawnableCase> {};

TEST_P(UnspawnablePurchase, IsUndoneWithAnError) {
    ErrorsExpected = true;
    LoadGarage(WithTiers(GetParam().Tiers));
    Vostrel::Scripts::Manager::BalanceManager::SetBalance(1000);
    // Drops the errors logged while loading, so that the one found below comes from the purchase.
    Logs().Clear();

    G.Buyer->AttemptToBuy();

    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 1000);
    // The count is back at its starting value of 1 and is saved so, which keeps the next price at
    // 100. The part count must stay at 0 as well.
    EXPECT_EQ(G.Price->BuyCount(), 1);
    EXPECT_EQ(Saved("BuyObjectCostData"), "1");
    EXPECT_EQ(G.Buyer->GetCost(), 100);
    EXPECT_TRUE(TestSupport::ActiveParts(App()).empty());
    EXPECT_EQ(G.Spawner->SpawnedItemCount(), 0);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, MergableObjectSpawner::PURCHASE_UNDONE_ERROR));

    // A spawn that is no purchase (the tutorial's) has nothing to undo; nor
    // has a purchase of an earlier frame.
    RunFrames(1);
    Logs().Clear();
    G.Spawner->SpawnObject();
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 1000);
    EXPECT_FALSE(Logs().Has(Engine::LogLevel::Error, MergableObjectSpawner::PURCHASE_UNDONE_ERROR));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnspawnablePurchase,
                         ::testing::Values(UnspawnableCase{"NoPartDataAtTheTierLevel", {{6, 10, 0}}},
                                           UnspawnableCase{"NoTiers", {}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SpawnerTest, ATierLevelWithoutPartDataForEveryCategoryIsReportedAtCreation) {
    ErrorsExpected = true;
    TestSupport::GarageOptions options = WithTiers({{1, 10, 0}, {6, 10, 0}});
    options.MaxLevel = 5;
    LoadGarage(options);
    const std::vector<std::string> errors = Logs().Texts(Engine::LogLevel::Error);
    // Compares the whole list of errors: one line per category for level 6, in this order, and
    // none for level 1, which the library covers.
    EXPECT_EQ(errors, (std::vector<std::string>{"Spawn tier level 6 has no Body part in the library",
                                               "Spawn tier level 6 has no Engine part in the library",
                                               "Spawn tier level 6 has no Wheel part in the library"}));
}

TEST_F(SpawnerTest, DuringTheTutorialBoughtPartsAreWheelsAtFixedSpotsThatCannotBeDragged) {
    MakeAssets();
    // Set before the garage loads, so the loader and the spawner start within the tutorial.
    Assets.IsMergeTutorialActive->SetValue(true);
    LoadMadeGarage();
    G.Spawner->SpawnObject();
    G.Spawner->SpawnObject();
    G.Spawner->SpawnObject();
    const auto table = TestSupport::TableParts(Assets);
    ASSERT_EQ(table.size(), 3u);
    // The third part comes down at the second one's spot, so the two share a position right after
    // spawning.
    const float xs[] = {0.0f, -0.45f, -0.45f};
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(table[i]->GetCategory(), WHEEL);
        EXPECT_FALSE(table[i]->CanDrag());
        EXPECT_TRUE(Engine::Vector3::ApproxEqual(table[i]->GetTransform().Position(), {xs[i], Options.SpawnHeight, 0}));
    }
    // Three changes of the list have gone by without a save; the key must not exist until the flag
    // goes off.
    EXPECT_FALSE(Engine::Saves().HasKey("MergeAreaObjList"));

    // The tutorial ends: the table is saved at once.
    Assets.IsMergeTutorialActive->SetValue(false);
    EXPECT_EQ(Saved("MergeAreaObjList"),
              "[{\"Category\":\"Wheel\",\"Level\":1},{\"Category\":\"Wheel\",\"Level\":1},{\"Category\":\"Wheel\",\"Level\":1}]");
}

// Every path that brings a part to the table gives it its drag permission
// explicitly, whatever the pooled copy it reuses had.
enum class SpawnPath { Purchase, TableLoad, Merge, TierUpgrade };
void PrintTo(SpawnPath path, std::ostream* os) {
    // Indexed by the enum's value, so the names must stay in the order of the enumerators. The
    // same holds for the table in DragPermissionName.
    static const char* const NAMES[] = {"Purchase", "TableLoad", "Merge", "TierUpgrade"};
    *os << NAMES[static_cast<int>(path)];
}

class DragPermission : public SpawnerTest, public ::testing::WithParamInterface<std::tuple<SpawnPath, bool>> {
protected:
    // Leaves a pooled copy of every category at `level` waiting, with the wrong permission.
    void PoisonPool(int level, bool canDrag) {
        // All three categories are prepared because an ordinary purchase may bring any of them.
        // The copies are gathered first and handed back together at the end.
        std::vector<Engine::SceneObject*> copies;
        for (MergableObjectCategory c : {BODY, ENGINE, WHEEL}) {
            auto* p = Engine::ObjectPool::Lend<MergableObject>(*Assets.Data(c, level)->Template, {0, 5, 0},
                                                               Engine::Quaternion::Identity());
            p->SetDragActivity(canDrag);
            copies.push_back(&p->Object());
        }
        for (Engine::SceneObject* o : copies) Engine::ObjectPool::TakeBack(o);
    }
};

TEST_P(DragPermission, IsSetFromTheTutorialFlagOnEverySpawnPath) {
    const auto [path, tutorial] = GetParam();
    LoadGarage(WithTiers({{1, 3, 0}, {2, 100, 0}}));
    MergableObject* a = nullptr;
    MergableObject* b = nullptr;
    if (path == SpawnPath::Merge || path == SpawnPath::TierUpgrade) {
        a = PlacePart(WHEEL, 1, {-1.0f, 0, 0});
        b = PlacePart(WHEEL, 1, {1.0f, 0, 0});
    }
    // The level at which the path's part appears: a purchase and a loaded record give level 1,
    // while a merge of two level-1 wheels and the upgrade to the second tier give level 2. The
    // pool has to be prepared at this level, or the path would not reuse a prepared copy.
    const int level = path == SpawnPath::Purchase || path == SpawnPath::TableLoad ? 1 : 2;
    // The right permission is the opposite of the tutorial flag, so passing the flag itself leaves
    // copies with the wrong one. A path that forgets to set it fails in both runs.
    PoisonPool(level, tutorial);
    Assets.IsMergeTutorialActive->SetValue(tutorial);

    MergableObject* result = nullptr;
    switch (path) {
        case SpawnPath::Purchase:
            // The first of the three spawns the tier needs, so no upgrade follows and the new part
            // keeps level 1.
            G.Spawner->SpawnObject();
            result = TestSupport::TableParts(Assets).back();
            break;
        case SpawnPath::TableLoad:
            WriteFile("MergeAreaObjList", Bom("[{\"Category\":\"Engine\",\"Level\":1}]"));
            // Called directly on the running garage, with the file written just before. The table
            // is empty on this path, so the last part is the loaded one.
            G.Loader->LoadObjList();
            result = TestSupport::TableParts(Assets).back();
            break;
        case SpawnPath::Merge:
            // Started without a finger, so the test does not depend on whether the two sources may
            // be dragged.
            a->Merge(b);
            RunSeconds(Options.MergeDelay + 0.1f);
            result = TestSupport::TableParts(Assets).back();
            break;
        case SpawnPath::TierUpgrade:
            G.Spawner->SpawnObject();
            G.Spawner->SpawnObject();
            G.Spawner->SpawnObject();  // the third completes the tier
            // The upgrade replaces the level-1 parts on the table in order, so the front one is a
            // replacement too; the level check below confirms it.
            result = TestSupport::TableParts(Assets).front();
            break;
    }
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetLevel(), level);
    EXPECT_EQ(result->CanDrag(), !tutorial);
}

std::string DragPermissionName(const ::testing::TestParamInfo<std::tuple<SpawnPath, bool>>& info) {
    static const char* const NAMES[] = {"Purchase", "TableLoad", "Merge", "TierUpgrade"};
    // Joins the path and the flag into names such as MergeDuringTutorial, which makes the eight
    // combinations distinct.
    return std::string(NAMES[static_cast<int>(std::get<0>(info.param))]) +
           (std::get<1>(info.param) ? "DuringTutorial" : "AfterTutorial");
}

INSTANTIATE_TEST_SUITE_P(Paths, DragPermission,
                         ::testing::Combine(::testing::Values(SpawnPath::Purchase, SpawnPath::TableLoad,
                                                              SpawnPath::Merge, SpawnPath::TierUpgrade),
                                            ::testing::Bool()),
                         DragPermissionName);

// Bad spawn-count files: the garage starts, with a warning.
struct TierFileCase {
    const char* Name;
    std::string Content;
    // The tier index expected after loading. With an unreadable count the configured 0 of 3 stays,
    // so the first tier remains current.
    int ExpectedIndex;
    const char* Warning;
};
void PrintTo(const TierFileCase& c, std::ostream* os) { *os << c.Name; }

class BadTierFile : public SpawnerTest, public ::testing::WithParamInterface<TierFileCase> {};

TEST_P(BadTierFile, IsReadWithAWarningAndTheGarageStarts) {
    const TierFileCase& c = GetParam();
    MakeAssets(WithTiers({{1, 3, 0}, {2, 100, 0}}));
    WriteFile("ObjSpawnData1", c.Content);
    LoadMadeGarage();
    EXPECT_EQ(G.Spawner->CurrentDataIndex(), c.ExpectedIndex);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Warning, c.Warning)) << c.Name;
    // The count starts from 0 again, so this spawn does not complete the tier, and exactly one
    // part lies on the table.
    G.Spawner->SpawnObject();
    EXPECT_EQ(TestSupport::TableParts(Assets).size(), 1u);
}

// Where a digit follows the byte order mark, the literal is split in two: a hex escape takes in
// all hex digits after it, so the 2 or 9 would become part of the last byte. The minus sign ends
// the escape by itself. The fraction and the large number are valid JSON but no 32-bit integers,
// while -4 is one and is turned down for its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTierFile,
    ::testing::Values(TierFileCase{"Garbage", "three", 0, "Save data unreadable: ObjSpawnData1: not valid JSON"},
                      TierFileCase{"Truncated", "\xEF\xBB", 0, "Save data unreadable: ObjSpawnData1: not valid JSON"},
                      TierFileCase{"Fraction", "\xEF\xBB\xBF" "2.5", 0, "Save data unreadable: ObjSpawnData1: not a 32-bit integer"},
                      TierFileCase{"Negative", "\xEF\xBB\xBF-4", 0,
                                   "Saved spawn count below zero, keeping the configured one: ObjSpawnData1"},
                      TierFileCase{"TooLarge", "\xEF\xBB\xBF" "99999999999", 0, "Save data unreadable: ObjSpawnData1: not a 32-bit integer"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SpawnerTest, ASpawnCountAtTheTopOfTheRangeSaturates) {
    // A tier of the test's own with the count at the largest 32-bit value. One more must leave it
    // there: wrapping round would make it negative, and the tier, done at 5, would count as
    // unfinished again.
    MergableObjectSpawnData tier{1, 5, 2147483647};
    LoadGarage();
    tier.IncrementSpawnCount();
    EXPECT_EQ(tier.SpawnedCount, 2147483647);
    EXPECT_EQ(Saved("ObjSpawnData1"), "2147483647");
    EXPECT_TRUE(tier.IsDone());
}

}  // namespace
}  // namespace GarageTest
