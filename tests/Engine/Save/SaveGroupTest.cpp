/*
 * Checks that a group of saves reaches the disk together or not at all, by comparing what
 * SaveStore reads back with the raw bytes in a temporary folder. While a group is open its saves
 * are only collected, reads see them first, and the outermost end writes them out. The crash cases
 * build by hand the folder an interrupted commit leaves, then open a store and see whether the
 * commit was finished or dropped. Further tests cover the journal text, the folder lock between
 * two stores and the group the application keeps around a frame.
 */
#include "Engine/Save/SaveGroup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Component.h"
#include "Engine/Save/SaveFiles.h"
#include "Engine/Save/SaveStore.h"
#include "Support/FileBytes.h"
#include "Support/AppFixture.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogEntry;
using Engine::LogLevel;
using Engine::SaveStore;
using Engine::SaveGroup::JournalEntry;
using TestSupport::ReadBytes;
using TestSupport::WriteBytes;
using TestSupport::EntriesIn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The UTF-8 byte order mark that starts every value file, so a saved 100 is six bytes on disk.
// Files prepared by hand need it as well.
const std::string BOM = "\xEF\xBB\xBF";
const std::string JOURNAL(Engine::SaveFiles::JOURNAL_FILE_NAME);

// Empties the log after reading it, so each call reports only what was logged since the last one.
// Entries below the given level are dropped along with the rest.
std::vector<std::string> Texts(TestSupport::LogCapture& logs, LogLevel atLeast) {
    std::vector<std::string> texts;
    for (const LogEntry& entry : logs.Entries()) {
        if (entry.Level >= atLeast) texts.push_back(entry.Text);
    }
    logs.Clear();
    return texts;
}

class SaveGroupTest : public ::testing::Test {
protected:
    std::vector<std::string> Problems() { return Texts(Logs, LogLevel::Warning); }

    TestSupport::TempFolder Temp;
    // Initialised from Temp, so it must stay declared after it. The subfolder is only named here
    // and does not exist until something is written into it.
    const fs::path Folder = Temp.Path() / "save";
    TestSupport::LogCapture Logs;
};

TEST_F(SaveGroupTest, AGroupReachesTheDiskWholeWhenItEndsAndReadsAsSavedMeanwhile) {
    SaveStore store(Folder);
    // Saved outside a group, these three are on disk at once and give the group old values to
    // replace and a file to delete.
    store.SaveInt("Coins", 100);
    store.SaveInt("Parts", 1);
    store.SaveBool("Old", true);

    store.BeginGroup();
    store.SaveInt("Coins", 60);
    store.SaveInt("Coins", 40);  // saved twice: written once, as the last value
    store.SaveInt("Parts", 2);
    store.SaveBool("New", true);
    store.DeleteKey("Old");
    // Nothing has reached the disk yet...
    EXPECT_EQ(ReadBytes(Folder / "Coins"), BOM + "100");
    EXPECT_EQ(ReadBytes(Folder / "Parts"), BOM + "1");
    EXPECT_TRUE(fs::exists(Folder / "Old"));
    EXPECT_FALSE(fs::exists(Folder / "New"));
    // ...but the store reads what the group saved.
    EXPECT_EQ(store.LoadInt("Coins", 0), 40);
    EXPECT_EQ(store.LoadInt("Parts", 0), 2);
    EXPECT_TRUE(store.HasKey("New"));
    EXPECT_TRUE(store.LoadBool("New", false));
    EXPECT_FALSE(store.HasKey("Old"));
    EXPECT_TRUE(store.LoadBool("Old", true));  // deleted: the caller's default
    // A nested group joins the outer one.
    store.BeginGroup();
    store.SaveInt("Level", 3);
    // Ends only the inner level. Committing here would split the outer group in two, so Level must
    // still be missing from the disk.
    store.EndGroup();
    EXPECT_FALSE(fs::exists(Folder / "Level"));

    store.EndGroup();
    EXPECT_EQ(ReadBytes(Folder / "Coins"), BOM + "40");
    EXPECT_EQ(ReadBytes(Folder / "Parts"), BOM + "2");
    EXPECT_EQ(ReadBytes(Folder / "New"), BOM + "true");
    EXPECT_EQ(ReadBytes(Folder / "Level"), BOM + "3");
    // No journal or temporary file is left.
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Coins", "Level", "New", "Parts"));
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(SaveGroupTest, DeletionsInAGroupMeetItsSavesSanely) {
    SaveStore store(Folder);
    store.SaveInt("OnDisk", 1);
    store.SaveInt("Other", 2);
    {
        // The guard opens the group here and ends it at the closing brace, so the checks on the
        // disk have to come after that brace.
        SaveStore::Group group(store);
        store.SaveInt("OnlyCollected", 3);
        store.DeleteKey("OnlyCollected");  // never reaches the disk
        // Unlike OnlyCollected, this key has a file on disk. The later save must replace the
        // collected deletion, or the file would be gone after the commit.
        store.DeleteKey("OnDisk");
        store.SaveInt("OnDisk", 4);  // saved again after its deletion: saved
        EXPECT_EQ(store.LoadInt("OnDisk", 0), 4);
        EXPECT_FALSE(store.HasKey("OnlyCollected"));
    }
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("OnDisk", "Other"));
    EXPECT_EQ(ReadBytes(Folder / "OnDisk"), BOM + "4");

    {
        SaveStore::Group group(store);
        store.SaveInt("Fresh", 5);
        store.DeleteAll();  // the collected save and every file on disk
        EXPECT_FALSE(store.HasKey("Fresh"));
        EXPECT_FALSE(store.HasKey("Other"));
        EXPECT_TRUE(fs::exists(Folder / "Other"));  // until the group ends
        // DeleteAll covers only what came before it, so this save survives and is the one file
        // left once the group ends.
        store.SaveInt("AfterReset", 6);
    }
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("AfterReset"));
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(SaveGroupTest, DestroyingTheStoreCommitsWhatIsCollected) {
    auto store = std::make_unique<SaveStore>(Folder);
    store->BeginGroup();
    store->SaveInt("Coins", 7);
    store->SaveInt("Level", 2);
    // The group is still open here, with no EndGroup call; the store's destructor has to commit
    // it.
    store.reset();
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Coins", "Level"));
    EXPECT_EQ(ReadBytes(Folder / "Coins"), BOM + "7");
}

TEST_F(SaveGroupTest, AGroupThatCannotBeCommittedChangesNothingAndNamesEveryKey) {
    SaveStore store(Folder);
    store.SaveInt("Coins", 100);
    // A file cannot replace a folder, so the commit is bound to fail on this key, while Coins
    // alone could have been written.
    fs::create_directories(Folder / "Level");  // a folder in a key's place
    {
        SaveStore::Group group(store);
        store.SaveInt("Coins", 40);
        store.SaveInt("Level", 2);
    }
    // Both keys are reported, Coins included, because the failure of one key gives up the whole
    // group.
    EXPECT_THAT(Problems(), ElementsAre("Save write failed: Coins: cannot replace the file: Is a directory",
                                        "Save write failed: Level: cannot replace the file: Is a directory"));
    EXPECT_EQ(ReadBytes(Folder / "Coins"), BOM + "100");
    // The failed commit also clears up after itself: no temporary file or journal stays behind,
    // and Level is still the folder made above.
    EXPECT_THAT(EntriesIn(Folder), ElementsAre("Coins", "Level"));
}

// A folder as a crash leaves it: old files, the group's temporary files and a
// journal, whole or cut short.
struct Crash {
    // Also becomes the suffix of the test's name, so it must be unique and made of characters that
    // are valid there.
    const char* Name;
    // Takes the whole journal of the group and returns what the crash left of it.
    std::function<std::string(const std::string& journal)> Journal;
    // True when the crash came after the new Coins was moved into place: the file already holds 40
    // and its temporary file is gone.
    bool TempOfCoinsAlreadyRenamed;
    // Whether opening the store must complete the group; otherwise it must drop the journal and
    // the temporary files.
    bool Finished;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.Name; }

class SaveGroupCrashTest : public SaveGroupTest, public ::testing::WithParamInterface<Crash> {};

TEST_P(SaveGroupCrashTest, OpeningFinishesACompleteJournalAndDiscardsAnyOther) {
    const Crash& crash = GetParam();
    // The same number gives the same name, so the files written here and the journal entries
    // agree.
    const std::string coinsTemp = Engine::SaveFiles::TempFileName(0x11);
    const std::string levelTemp = Engine::SaveFiles::TempFileName(0x22);
    WriteBytes(Folder / "Coins", BOM + "100");
    WriteBytes(Folder / "Level", BOM + "1");
    WriteBytes(Folder / "Tutorial", BOM + "false");
    WriteBytes(Folder / "Untouched", BOM + "9");
    if (crash.TempOfCoinsAlreadyRenamed) {
        WriteBytes(Folder / "Coins", BOM + "40");
    } else {
        WriteBytes(Folder / coinsTemp, BOM + "40");
    }
    WriteBytes(Folder / levelTemp, BOM + "2");
    // An empty temporary name stands for a deletion, so finishing this group replaces Coins and
    // Level and removes Tutorial.
    const std::string journal = Engine::SaveGroup::EncodeJournal(
        {{"Coins", coinsTemp}, {"Level", levelTemp}, {"Tutorial", ""}});
    WriteBytes(Folder / JOURNAL, crash.Journal(journal));

    SaveStore store(Folder);
    // Opening is what settles the journal, so it must come before the reads and the folder
    // listing. It also creates the lock file that both lists below contain.
    ASSERT_EQ(store.Open().Status, SaveStore::OpenStatus::Opened);
    if (crash.Finished) {
        EXPECT_EQ(store.LoadInt("Coins", 0), 40);
        EXPECT_EQ(store.LoadInt("Level", 0), 2);
        EXPECT_FALSE(store.HasKey("Tutorial"));
        EXPECT_THAT(EntriesIn(Folder), ElementsAre(".merge-racer.lock", "Coins", "Level", "Untouched"));
    } else {
        EXPECT_EQ(store.LoadInt("Coins", 0), crash.TempOfCoinsAlreadyRenamed ? 40 : 100);
        EXPECT_EQ(store.LoadInt("Level", 0), 1);
        EXPECT_TRUE(store.HasKey("Tutorial"));
        EXPECT_THAT(EntriesIn(Folder), ElementsAre(".merge-racer.lock", "Coins", "Level", "Tutorial", "Untouched"));
    }
    EXPECT_EQ(store.LoadInt("Untouched", 0), 9);
    EXPECT_THAT(Problems(), IsEmpty());
}

// The two flags that end each case are TempOfCoinsAlreadyRenamed and Finished. Only an unaltered
// journal is finished, and in the second case the missing temporary file of Coins must count as
// work already done, not as an error.
INSTANTIATE_TEST_SUITE_P(
    Crashes, SaveGroupCrashTest,
    ::testing::Values(
        Crash{"CompleteJournal", [](const std::string& j) { return j; }, false, true},
        Crash{"CompleteJournalAfterSomeRenames", [](const std::string& j) { return j; }, true, true},
        Crash{"JournalCutBeforeItsEndLine", [](const std::string& j) { return j.substr(0, j.rfind("end ")); }, false,
              false},
        Crash{"JournalCutInItsEndLine", [](const std::string& j) { return j.substr(0, j.size() - 5); }, false,
              false},
        Crash{"JournalCutAfterItsHeader", [](const std::string& j) { return j.substr(0, j.find('\n') + 1); }, false,
              false},
        Crash{"EmptyJournal", [](const std::string&) { return std::string(); }, false, false},
        Crash{"JournalWithAnAlteredEntry",
              [](const std::string& j) {
                  std::string altered = j;
                  // The + 6 steps over the six characters of "write ", so one character of the
                  // first entry changes while the length and the end line stay the same. Finding
                  // an end line is therefore not enough to accept a journal.
                  altered[altered.find("write ") + 6] = 'f';
                  return altered;
              },
              false, false},
        Crash{"JournalWithTextAfterItsEnd", [](const std::string& j) { return j + "write 41 x\n"; }, false, false}),
    [](const ::testing::TestParamInfo<Crash>& info) { return std::string(info.param.Name); });

TEST(SaveJournalTest, EveryKeyTheStoreTakesRoundTripsAndNothingElseIsAccepted) {
    // The second key holds a line break and spaces, which the line-based journal must not take for
    // its own separators. The third has non-ASCII bytes and is a deletion.
    const std::vector<JournalEntry> entries = {
        {"Balance_Money", Engine::SaveFiles::TempFileName(1)},
        {"line\nbreak and space", Engine::SaveFiles::TempFileName(2)},
        {"R\xC3\xA4" "der", ""},
    };
    const std::string text = Engine::SaveGroup::EncodeJournal(entries);
    EXPECT_EQ(Engine::SaveGroup::DecodeJournal(text), entries);
    // A journal without entries is valid and decodes to an empty list, which differs from the
    // nullopt given for a rejected text.
    EXPECT_EQ(Engine::SaveGroup::DecodeJournal(Engine::SaveGroup::EncodeJournal({})), std::vector<JournalEntry>{});

    // Whole journals naming what no group writes: a path, a reserved name, a
    // temporary file that is not one of the store's.
    for (const JournalEntry& bad : {JournalEntry{"../outside", Engine::SaveFiles::TempFileName(3)},
                                    JournalEntry{"a/b", ""}, JournalEntry{".merge-racer.lock", ""},
                                    JournalEntry{"Coins", "Coins"}, JournalEntry{"", ""}}) {
        SCOPED_TRACE(bad.Key + " " + bad.Temp);
        // One bad entry rejects the whole journal. Opening a store renames and deletes the files a
        // journal names, so a key such as "../outside" would reach beyond the save folder.
        EXPECT_EQ(Engine::SaveGroup::DecodeJournal(Engine::SaveGroup::EncodeJournal({bad})), std::nullopt);
    }
}

TEST_F(SaveGroupTest, AFolderRemovedUnderTheRunningGameIsLockedAgainWhenTheStoreMakesItAgain) {
    SaveStore game(Folder);
    ASSERT_EQ(game.Open().Status, SaveStore::OpenStatus::Opened);
    game.SaveInt("Coins", 5);
    // This removes the lock file too, though the store is still running.
    fs::remove_all(Folder);

    game.SaveInt("Coins", 6);
    EXPECT_EQ(ReadBytes(Folder / "Coins"), BOM + "6");
    SaveStore second(Folder);
    // InUse shows that the save above took the lock again along with making the folder; otherwise
    // a second store could open it.
    EXPECT_EQ(second.Open().Status, SaveStore::OpenStatus::InUse);
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(SaveGroupTest, AFolderTakenByASecondGameMeanwhileIsNotWrittenInto) {
    SaveStore game(Folder);
    ASSERT_EQ(game.Open().Status, SaveStore::OpenStatus::Opened);
    fs::remove_all(Folder);
    // A second game starts on the folder, makes it again and locks it.
    SaveStore second(Folder);
    ASSERT_EQ(second.Open().Status, SaveStore::OpenStatus::Opened);
    second.SaveInt("Coins", 50);

    // Each save stands outside a group and fails on its own, hence one warning per key. The store
    // must notice that the folder at its path is now locked by another.
    game.SaveInt("Coins", 6);
    game.SaveInt("Level", 2);
    EXPECT_THAT(Problems(), ElementsAre("Save write failed: Coins: the data folder is in use by another running game",
                                        "Save write failed: Level: the data folder is in use by another running game"));
    EXPECT_EQ(ReadBytes(Folder / "Coins"), BOM + "50");
    EXPECT_THAT(EntriesIn(Folder), ElementsAre(".merge-racer.lock", "Coins"));
}

// The application commits what a frame saves when the frame ends.
class FrameSaveGroupTest : public TestSupport::AppFixture {};

// Saves two keys in one frame, then calls AfterSaving while that frame is still running, so a test
// can look at the disk before the commit.
struct TwoKeySaver : Engine::Component {
    bool Save = false;
    std::function<void()> AfterSaving;
    void OnFrame() override {
        if (!Save) return;
        // Cleared first, so one request saves in one frame only.
        Save = false;
        Engine::Saves().SaveInt("Coins", 40);
        Engine::Saves().SaveInt("Parts", 2);
        // Called without a check, and an empty std::function throws, so set AfterSaving before
        // Save.
        AfterSaving();
    }
};

TEST_F(FrameSaveGroupTest, WhatAFrameSavesReachesTheDiskTogetherAtTheFramesEnd) {
    Engine::Saves().SaveInt("Coins", 100);  // outside a frame: at once
    EXPECT_EQ(ReadBytes(DataFolder() / "Coins"), BOM + "100");
    TwoKeySaver* saver = nullptr;
    LoadScene([&](Engine::Scene& s) { saver = s.CreateObject("Saver")->AddComponent<TwoKeySaver>(); });
    std::string onDiskInTheFrame;
    int loadedInTheFrame = 0;
    // Captures locals by reference, so it may only run while this test body is active. The results
    // are kept and checked after the frame.
    saver->AfterSaving = [&] {
        onDiskInTheFrame = ReadBytes(DataFolder() / "Coins");
        loadedInTheFrame = Engine::Saves().LoadInt("Coins", 0);
    };
    saver->Save = true;
    RunFrames(1);
    // Inside the frame the disk still had the old 100 while the store already answered 40, the
    // same split as in an explicit group.
    EXPECT_EQ(onDiskInTheFrame, BOM + "100");
    EXPECT_EQ(loadedInTheFrame, 40);
    EXPECT_EQ(ReadBytes(DataFolder() / "Coins"), BOM + "40");
    EXPECT_EQ(ReadBytes(DataFolder() / "Parts"), BOM + "2");
    EXPECT_FALSE(fs::exists(DataFolder() / JOURNAL));
}

}  // namespace
