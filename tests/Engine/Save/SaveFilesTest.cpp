/*
 * Checks the names of temporary files, the write that goes through them and the lock on a save
 * folder. WriteAtomically draws its names from a RandomSource, so the tests hand it a fixed
 * Sequence to force clashes, then compare the folder's files byte by byte. It returns an empty
 * string on success and otherwise the reason for the failure.
 */
#include "Engine/Save/SaveFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine::SaveFiles;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Sorted because directory iteration has no defined order.
std::vector<std::string> EntriesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Hands out the given values in turn, then repeats the last one.
RandomSource Sequence(std::vector<std::uint64_t> values) {
    // The counter lives inside the lambda, so a copy carries its own position. The list must not
    // be empty: size() - 1 would wrap around and the index would run past the end.
    return [values, next = std::size_t{0}]() mutable {
        const std::uint64_t value = values[std::min(next, values.size() - 1)];
        ++next;
        return value;
    };
}

TEST(SaveFilesTest, TemporaryNamesCarryTheWholeRandomValue) {
    EXPECT_EQ(TempFileName(0), ".merge-racer-0000000000000000.tmp");
    EXPECT_EQ(TempFileName(0xfedcba9876543210u), ".merge-racer-fedcba9876543210.tmp");
    EXPECT_TRUE(IsTempFileName(TempFileName(0xfedcba9876543210u)));
    // Near misses: 15 digits, 17 digits, a letter outside hex, capitals and a longer suffix. The
    // lock file's name is no temporary name either, yet it is reserved.
    for (const char* other : {"Coins", ".merge-racer.lock", ".merge-racer-fedcba987654321.tmp",
                              ".merge-racer-fedcba98765432100.tmp", ".merge-racer-fedcba987654321g.tmp",
                              ".merge-racer-FEDCBA9876543210.tmp", ".merge-racer-fedcba9876543210.tmpx"}) {
        EXPECT_FALSE(IsTempFileName(other)) << other;
    }
    EXPECT_TRUE(IsReservedName(".merge-racer.lock"));
    EXPECT_TRUE(IsReservedName(TempFileName(3)));
    EXPECT_FALSE(IsReservedName("Coins"));
}

TEST(SaveFilesTest, NameTakenByAnotherFileIsSkippedNeverOpened) {
    TestSupport::TempFolder folder;
    // A temporary file of another write (or another game) already holds the first name drawn.
    WriteBytes(folder.Path() / TempFileName(1), "theirs");
    // Draws 1, finds it taken, draws 1 again, and succeeds with 2.
    const std::string reason = WriteAtomically(folder.Path(), "Coins", "mine", Sequence({1, 1, 2}));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(ReadBytes(folder.Path() / "Coins"), "mine");
    EXPECT_EQ(ReadBytes(folder.Path() / TempFileName(1)), "theirs");
    EXPECT_THAT(EntriesIn(folder.Path()), UnorderedElementsAre("Coins", TempFileName(1)));
}

TEST(SaveFilesTest, WriteGivesUpWhenEveryNameIsTaken) {
    TestSupport::TempFolder folder;
    WriteBytes(folder.Path() / "Coins", "old");
    WriteBytes(folder.Path() / TempFileName(1), "theirs");
    // The sequence repeats 1 for ever, so all 32 tries meet the same taken name.
    const std::string reason = WriteAtomically(folder.Path(), "Coins", "new", Sequence({1}));
    EXPECT_EQ(reason, "cannot create a temporary file: no free name in 32 tries");
    EXPECT_EQ(ReadBytes(folder.Path() / "Coins"), "old");
    EXPECT_EQ(ReadBytes(folder.Path() / TempFileName(1)), "theirs");
}

TEST(SaveFilesTest, SystemRandomNamesDoNotRepeat) {
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back(TempFileName(SystemRandom()));
    std::sort(names.begin(), names.end());
    // After sorting, equal names would be neighbours, so finding none proves all 1000 differ.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

TEST(SaveFilesTest, LocksOnOneFolderExcludeEachOtherUntilReleased) {
    TestSupport::TempFolder folder;
    std::string reason;
    FolderLock first;
    ASSERT_EQ(first.Acquire(folder.Path(), reason), FolderLock::Status::Locked);
    FolderLock second;
    EXPECT_EQ(second.Acquire(folder.Path(), reason), FolderLock::Status::InUse);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.Acquire(folder.Path(), reason), FolderLock::Status::Locked);
    // Releasing the lock leaves its file in the folder, and the second lock works with that file
    // present.
    EXPECT_THAT(EntriesIn(folder.Path()), ElementsAre(".merge-racer.lock"));
}

}  // namespace
