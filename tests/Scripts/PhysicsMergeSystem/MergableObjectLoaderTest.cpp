// The table loader: restoring, saving, the tutorial, and damaged table files.
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GarageFixture.h"

namespace GarageTest {
namespace {

using Contents = std::vector<std::pair<std::string, int>>;

// Checks how a saved table turns into parts and how later changes of the table list turn into
// saves. Tests that need a prepared file make the assets, write the file and then load the garage,
// in that order, because the table is read while loading. The list's change notification drives
// the saves: the tutorial flag holds them back, and disabling the loader ends them. Damaged files
// run through one parameterized test that also places a new part afterwards.
class LoaderTest : public GarageFixture {};

TEST_F(LoaderTest, ASavedTableComesBackInOrderAtNewSpotsOfTheSpawnArea) {
    MakeAssets();
    WriteFile("MergeAreaObjList",
              Bom("[{\"Category\":\"Engine\",\"Level\":2},{\"Category\":\"Wheel\",\"Level\":1},{\"Category\":\"Engine\",\"Level\":4}]"));
    const std::string before = FileBytes("MergeAreaObjList");
    LoadMadeGarage();
    // Order and duplicates of a category must both survive. Positions are not part of the saved
    // records, so they are checked against the spawn area alone.
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Engine", 2}, {"Wheel", 1}, {"Engine", 4}}));
    for (MergableObject* p : TestSupport::TableParts(Assets)) {
        EXPECT_LE(std::fabs(p->GetTransform().Position().x), Options.SpawnAreaSize.x);
        EXPECT_LE(std::fabs(p->GetTransform().Position().z), Options.SpawnAreaSize.y);
    }
    // Loading saved nothing.
    EXPECT_EQ(FileBytes("MergeAreaObjList"), before);
}

// A saved table of n parts, levels 1 to 3 of the three kinds in turn.
std::string TableOf(int n, Contents& contents) {
    static const char* const KINDS[] = {"Body", "Engine", "Wheel"};
    std::string json = "[";
    for (int i = 0; i < n; ++i) {
        // The level rises after each round of three kinds and starts over after nine parts: index
        // 4 is an Engine of level 1 + 1 = 2, and index 9 is a Body of level 1 again.
        const int level = 1 + (i / 3) % 3;
        contents.emplace_back(KINDS[i % 3], level);
        if (i > 0) json += ",";
        json += std::string("{\"Category\":\"") + KINDS[i % 3] + "\",\"Level\":" + std::to_string(level) + "}";
    }
    return json + "]";
}

TEST_F(LoaderTest, ATableOfThousandsOfPartsComesBackWholeAndItsFileKeepsEveryRecord) {
    MakeAssets();
    Contents expected;
    WriteFile("MergeAreaObjList", Bom(TableOf(3000, expected)));
    const std::string before = FileBytes("MergeAreaObjList");
    LoadMadeGarage();
    RunFrames(60);
    EXPECT_EQ(TestSupport::TableContents(Assets), expected);
    EXPECT_EQ(FileBytes("MergeAreaObjList"), before);
}

TEST_F(LoaderTest, PartsPastWhatTheSpawnAreaHoldsSideBySideComeDownALayerHigherEach) {
    // The spawn area (4 x 4) holds 100 parts of 0.4 x 0.4 side by side.
    MakeAssets();
    Contents expected;
    WriteFile("MergeAreaObjList", Bom(TableOf(250, expected)));
    LoadMadeGarage();
    std::map<int, int> partsAtLayer;
    for (MergableObject* p : TestSupport::TableParts(Assets)) {
        const float above = p->GetTransform().Position().y - Options.SpawnHeight;
        // Rounds the height to the nearest layer, and the next check then limits the distance from
        // that layer to 0.05. No further frames are run before this, since falling parts would
        // leave their layers. 250 parts fill two layers of 100 and put 50 on the third.
        const int layer = static_cast<int>(std::lround(above / Options.PartSize));
        EXPECT_NEAR(above, static_cast<float>(layer) * Options.PartSize, 0.05f);
        ++partsAtLayer[layer];
    }
    EXPECT_EQ(partsAtLayer, (std::map<int, int>{{0, 100}, {1, 100}, {2, 50}}));
}

TEST_F(LoaderTest, EveryChangeOfTheTableListIsSavedOutsideTheTutorial) {
    LoadGarage();
    MergableObject* p = PlacePart(BODY, 2, {0, 0, 0});
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Body\",\"Level\":2}]");
    Assets.IsMergeTutorialActive->SetValue(true);
    // The list is empty now, but the file must keep the last state from before the tutorial. The
    // removal reaches the file when the flag goes off, without another change of the list.
    Assets.TableList->RemoveFromList(p);
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Body\",\"Level\":2}]");
    Assets.IsMergeTutorialActive->SetValue(true);  // written again, still on: nothing
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Body\",\"Level\":2}]");
    Assets.IsMergeTutorialActive->SetValue(false);
    EXPECT_EQ(Saved("MergeAreaObjList"), "[]");
}

TEST_F(LoaderTest, AFailingTableListObserverStopsNeitherTheRestoreNorTheSubscription) {
    MakeAssets();
    WriteFile("MergeAreaObjList", Bom("[{\"Category\":\"Engine\",\"Level\":2},{\"Category\":\"Wheel\",\"Level\":1}]"));
    // Subscribed ahead of the loader: it ends every notification before the loader hears it.
    FailingObserverOf(Assets.TableList->OnValueChanged);
    LoadMadeGarage();
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Engine", 2}, {"Wheel", 1}}));
    ExpectOnlyThrowerFailures(1);

    // With the thrower gone, the next change gets through to the loader. The save that follows
    // proves that the loader did subscribe, even though the notifications during the restore were
    // cut short.
    Assets.TableList->OnValueChanged.Remove(Thrower, &TestSupport::ThrowingSubscriber::Throw);
    PlacePart(BODY, 3, {0, 0, 0});
    EXPECT_EQ(Saved("MergeAreaObjList"),
              "[{\"Category\":\"Engine\",\"Level\":2},{\"Category\":\"Wheel\",\"Level\":1},{\"Category\":\"Body\",\"Level\":3}]");
}

TEST_F(LoaderTest, ASlotRestoredAfterTheLoaderSubscribedSavesTheUnchangedTableOnceMore) {
    TestSupport::GarageOptions options;
    options.SlotsStartFilled = true;
    MakeAssets(options);
    WriteFile("MergeAreaObjList", Bom("[{\"Category\":\"Wheel\",\"Level\":3}]"));
    LoadMadeGarage();
    EXPECT_EQ(TestSupport::TableContents(Assets), (Contents{{"Wheel", 3}}));
    // A further save during loading must write the same single wheel: parts that start in slots
    // must not turn up in the table's file.
    EXPECT_EQ(FileBytes("MergeAreaObjList"), Bom("[{\"Category\":\"Wheel\",\"Level\":3}]"));
}

TEST_F(LoaderTest, AfterTheLoaderIsDisabledChangesAreNotSaved) {
    LoadGarage();
    PlacePart(BODY, 1, {0, 0, 0});
    // The second body is on the table but not in the file, which stays at one body to the end of
    // the test, also after the loader is enabled again.
    G.Loader->SetEnabled(false);
    PlacePart(BODY, 1, {1, 0, 0});
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Body\",\"Level\":1}]");
    G.Loader->SetEnabled(true);  // subscribes again only at a new first frame
    PlacePart(WHEEL, 1, {-1, 0, 0});
    EXPECT_EQ(Saved("MergeAreaObjList"), "[{\"Category\":\"Body\",\"Level\":1}]");
}

// Damaged table files: every record that can be read comes back, the rest is
// skipped with a warning, and the garage plays on.
struct TableFileCase {
    // Becomes the last part of the test's name, so it must be unique among the cases and made of
    // letters, digits or underscores.
    const char* Name;
    std::string Content;
    Contents Expected;
    // Warnings that must be among those logged. Others may be logged as well without failing the
    // case.
    std::vector<std::string> Warnings;
};
// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const TableFileCase& c, std::ostream* os) { *os << c.Name; }

class BadTableFile : public LoaderTest, public ::testing::WithParamInterface<TableFileCase> {};

TEST_P(BadTableFile, RestoresWhatCanBeReadAndPlaysOn) {
    const TableFileCase& c = GetParam();
    MakeAssets();
    WriteFile("MergeAreaObjList", c.Content);
    LoadMadeGarage();
    EXPECT_EQ(TestSupport::TableContents(Assets), c.Expected);
    for (const std::string& w : c.Warnings) EXPECT_TRUE(Logs().Has(Engine::LogLevel::Warning, w)) << w;

    // The garage goes on: a new part saves a clean list.
    MergableObject* p = PlacePart(BODY, 1, {0, 0, 0});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TestSupport::TableContents(Assets).size(), c.Expected.size() + 1);
    // The closing bracket shows that the damaged content, which may have been cut off mid-record,
    // was replaced by a complete list.
    EXPECT_EQ(Saved("MergeAreaObjList").back(), ']');
}

const std::string NOT_JSON = "Save data unreadable: MergeAreaObjList: not valid JSON";
const std::string NOT_A_LIST = "Save data unreadable: MergeAreaObjList: not a list of readable records";
// Followed by the record's position in the file, counted from 0.
const std::string SKIPPED = "Unreadable table part record skipped: ";
const std::string NO_DATA = "No part data for a part to spawn, skipped: ";

// Three kinds of damage are told apart. Content that does not parse gives the first warning,
// though complete records ahead of the break are kept. A file that parses but has unreadable
// records gives the second, plus a line for each one skipped. Records that read well but name a
// level without part data are dropped later, when the part is to be spawned. In the last case a
// missing Category reads as Body and a missing Level as 0, so the second record fails for want of
// data, and the unknown key is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTableFile,
    ::testing::Values(
        TableFileCase{"Truncated",
                      "\xEF\xBB\xBF[{\"Category\":\"Wheel\",\"Level\":2},{\"Category\":\"Body\",\"Level\":1},{\"Categ",
                      {{"Wheel", 2}, {"Body", 1}},
                      {NOT_JSON}},
        TableFileCase{"NotJson", "\xEF\xBB\xBFhello", {}, {NOT_JSON}},
        TableFileCase{"Empty", "", {}, {NOT_JSON}},
        TableFileCase{"AnObject", "{\"Category\":\"Wheel\",\"Level\":2}", {}, {NOT_A_LIST}},
        TableFileCase{"UnknownCategory",
                      "[{\"Category\":\"Wheel\",\"Level\":2},{\"Category\":\"Roof\",\"Level\":1},{\"Category\":\"Engine\",\"Level\":3}]",
                      {{"Wheel", 2}, {"Engine", 3}},
                      {NOT_A_LIST, SKIPPED + "1"}},
        TableFileCase{"ElementOfAnotherType", "[7,{\"Category\":\"Engine\",\"Level\":1},\"x\",[1]]",
                      {{"Engine", 1}},
                      {NOT_A_LIST, SKIPPED + "0", SKIPPED + "2", SKIPPED + "3"}},
        TableFileCase{"LevelAsText", "[{\"Category\":\"Wheel\",\"Level\":\"2\"},{\"Category\":\"Wheel\",\"Level\":1}]",
                      {{"Wheel", 1}},
                      {NOT_A_LIST, SKIPPED + "0"}},
        TableFileCase{"LevelTheLibraryLacks",
                      "[{\"Category\":\"Wheel\",\"Level\":99},{\"Category\":\"Body\",\"Level\":-1},{\"Category\":\"Body\",\"Level\":2}]",
                      {{"Body", 2}},
                      {NO_DATA + "level 99 Wheel", NO_DATA + "level -1 Body"}},
        TableFileCase{"MissingMembersAndExtraKeys",
                      "[{\"Level\":3},{\"Category\":\"Engine\"},{\"Category\":\"Wheel\",\"Level\":1,\"Shiny\":true}]",
                      {{"Body", 3}, {"Wheel", 1}},
                      {NO_DATA + "level 0 Engine"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace GarageTest
