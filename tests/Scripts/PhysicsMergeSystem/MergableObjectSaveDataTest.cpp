/*
 * Checks how part records travel through the save store: the exact bytes written, what partly
 * filled records turn into, and which contents are refused. Read and Write go straight to the
 * files in the data folder, past the store, so each direction can be tested without trusting the
 * other. Loads are given a fallback that differs from the expected good results, which makes it
 * plain whether a file was read or refused.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"

using Engine::LogLevel;
using PhysicsMergeSystem::MergableObjectCategory;
using PhysicsMergeSystem::MergableObjectSaveData;

namespace {

class MergableObjectSaveDataTest : public TestSupport::AppFixture {
protected:
    // Binary mode keeps the byte order mark and every other byte as stored. A file that cannot be
    // opened gives an empty string.
    std::string Read(const std::string& key) const {
        std::ifstream in(DataFolder() / key, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& key, const std::string& content) const {
        std::filesystem::create_directories(DataFolder());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the next load. The folder is made first because a file stream does not create it.
        std::ofstream(DataFolder() / key, std::ios::binary) << content;
    }
    const MergableObjectSaveData FALLBACK{-7, MergableObjectCategory::Engine};
};

TEST_F(MergableObjectSaveDataTest, RecordsAreWrittenWithCategoryNames) {
    Engine::Saves().SaveRecord("Wheel_Level_", MergableObjectSaveData(3, MergableObjectCategory::Wheel));
    EXPECT_EQ(Read("Wheel_Level_"), "\xEF\xBB\xBF{\"Category\":\"Wheel\",\"Level\":3}");
    EXPECT_EQ(Engine::Saves().LoadRecord("Wheel_Level_", FALLBACK), MergableObjectSaveData(3, MergableObjectCategory::Wheel));

    const std::vector<MergableObjectSaveData> table = {{1, MergableObjectCategory::Body},
                                                       {-1, MergableObjectCategory::Engine}};
    Engine::Saves().SaveList("MergeAreaObjList", table);
    EXPECT_EQ(Read("MergeAreaObjList"),
              "\xEF\xBB\xBF[{\"Category\":\"Body\",\"Level\":1},{\"Category\":\"Engine\",\"Level\":-1}]");
    EXPECT_EQ(Engine::Saves().LoadList<MergableObjectSaveData>("MergeAreaObjList", {}), table);
}

TEST_F(MergableObjectSaveDataTest, MissingMembersKeepBlankValuesAndOthersAreIgnored) {
    struct Case {
        const char* Content;
        MergableObjectSaveData Expected;
    };
    // Gaps are filled with level 0 and Body, not with the fallback's -7 and Engine: a file with
    // some members missing still counts as read.
    const std::vector<Case> cases = {
        {"{}", {0, MergableObjectCategory::Body}},
        {"{\"Level\":4}", {4, MergableObjectCategory::Body}},
        {"{\"Category\":\"Engine\"}", {0, MergableObjectCategory::Engine}},
        {"{\"Level\":2,\"Category\":\"Wheel\",\"Colour\":\"red\"}", {2, MergableObjectCategory::Wheel}},
    };
    for (const Case& c : cases) {
        Write("Slot", c.Content);
        EXPECT_EQ(Engine::Saves().LoadRecord("Slot", FALLBACK), c.Expected) << c.Content;
    }
}

TEST_F(MergableObjectSaveDataTest, UnknownCategoriesAndBadLevelsAreUnreadable) {
    // Names are case sensitive, a null category is not the same as a missing one, and numbers are
    // not rounded or cut down. 4294967296 is 2 to the power of 32, which would become 0 if
    // squeezed into 32 bits.
    for (const char* content : {"{\"Category\":\"Turbo\",\"Level\":2}", "{\"Category\":\"wheel\",\"Level\":2}",
                                "{\"Category\":1,\"Level\":2}", "{\"Category\":null}", "{\"Level\":\"3\"}",
                                "{\"Level\":2.5}", "{\"Level\":4294967296}", "[1,2]", "\"Body\""}) {
        Write("Slot", content);
        Logs().Clear();
        EXPECT_EQ(Engine::Saves().LoadRecord("Slot", FALLBACK), FALLBACK) << content;
        EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Save data unreadable: Slot: not a readable record")) << content;
    }
    // One unreadable element makes the whole list unreadable.
    Write("MergeAreaObjList", "[{\"Category\":\"Body\",\"Level\":1},{\"Category\":\"Nitro\",\"Level\":1}]");
    // The good first record must not come back by itself: the result is the whole fallback list.
    const std::vector<MergableObjectSaveData> fallbackList = {FALLBACK};
    EXPECT_EQ(Engine::Saves().LoadList("MergeAreaObjList", fallbackList), fallbackList);
}

TEST_F(MergableObjectSaveDataTest, CategoryOutsideTheEnumerationIsLoggedAndReadsBackUnreadable) {
    // The cast makes a category that no enumerator names. Saving logs the error and carries on,
    // and what it leaves in the file is refused by the next load.
    MergableObjectSaveData bad(2, static_cast<MergableObjectCategory>(9));
    Engine::Saves().SaveRecord("Slot", bad);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Unknown part category: 9"));
    EXPECT_EQ(Engine::Saves().LoadRecord("Slot", FALLBACK), FALLBACK);
}

}  // namespace
