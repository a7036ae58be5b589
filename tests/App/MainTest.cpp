// Runs the built merge-racer as a player would and checks what it says and
// how it exits.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Save/SaveFiles.h"
#include "Engine/Save/SaveStore.h"
#include "Support/FileBytes.h"
#include "Support/TempFolder.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child runs
// with the test's own environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// ExitCode stays -1 when the program could not be started. No finished run can give that value, so
// the exit code checks fail as well.
struct ProgramRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

using TestSupport::ReadBytes;
// gtest builds a new fixture for each test, so each has its own Temp and Data. The captured output
// lies in Temp beside Data, not inside it, and so does not show up among the save files.
class MainTest : public ::testing::Test {
protected:
    // Runs the program to its end and returns its exit code and both outputs. The arguments are
    // taken by value because the program path is put in front and argv needs writable characters.
    // Each call overwrites the output files of the one before, but an earlier ProgramRun keeps its
    // own copy of the text.
    ProgramRun Start(std::vector<std::string> args) {
        args.insert(args.begin(), MERGE_RACER_PROGRAM);
        // These pointers lead into the strings of args, so args must not change between here and
        // the spawn. The null pointer marks the end of the list.
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        const fs::path out = Temp.Path() / "stdout";
        const fs::path err = Temp.Path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Output goes to files rather than pipes: a full pipe would block the child while this
        // process sits in waitpid without reading.
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        // posix_spawn returns the error number itself, with 0 for success, and takes argv[0] as a
        // path without searching PATH.
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ProgramRun run;
        // ADD_FAILURE records the failure and goes on, since the fatal ASSERT macros can only be
        // used in functions that return void.
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return run;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A run ended by a signal is reported as 128 plus the signal number, as shells do. A
        // segmentation fault, signal 11 on Linux, gives 139 and cannot be mistaken for the exit
        // codes 0, 1 and 2 that the tests expect.
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.Out = ReadBytes(out);
        run.Err = ReadBytes(err);
        return run;
    }

    TestSupport::TempFolder Temp;
    // Must stay below Temp, because members are initialized in the order of declaration and this
    // one reads Temp. It is only a path: nothing creates the folder here, which lets tests check
    // that a refused run did not create it either.
    const fs::path Data = Temp.Path() / "data";
};

struct BadLine {
    const char* Name;
    std::vector<std::string> Args;
    std::string Error;
};

void PrintTo(const BadLine& line, std::ostream* out) { *out << line.Name; }

// MainTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MainRefusalTest : public MainTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(MainRefusalTest, ExitsWithTwoAndOneLine) {
    const ProgramRun run = Start(GetParam().Args);
    // The tests here expect 2 for a refused argument or script, 1 for a data folder or screenshot
    // file that cannot be used, and 0 for a run that went well.
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, GetParam().Error + "\n");
    EXPECT_EQ(run.Out, "");
}

// 4294967295 is the largest 32-bit unsigned value, so 4294967296 is the first seed over the limit.
// /dev/zero never reaches an end of file, so it has to be refused by its file type and not by
// reading it.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, MainRefusalTest,
    ::testing::Values(
        BadLine{"EmptyFrames", {"--headless", "--frames", ""},
                "merge-racer: --frames: '' is not a whole number from 0 to 10000000"},
        BadLine{"HugeFrames", {"--headless", "--frames", "99999999999999999999999"},
                "merge-racer: --frames: '99999999999999999999999' is not a whole number from 0 to 10000000"},
        BadLine{"MissingFrames", {"--headless", "--frames"}, "merge-racer: --frames needs a value"},
        BadLine{"EmptyDataDir", {"--headless", "--data-dir", ""}, "merge-racer: --data-dir: the folder name is empty"},
        BadLine{"SeedNotANumber", {"--headless", "--seed", "-3"},
                "merge-racer: --seed: '-3' is not a whole number from 0 to 4294967295"},
        BadLine{"SeedTooLarge", {"--headless", "--seed", "4294967296"},
                "merge-racer: --seed: '4294967296' is not a whole number from 0 to 4294967295"},
        BadLine{"EmptyScript", {"--headless", "--script", ""}, "merge-racer: --script: the file name is empty"},
        BadLine{"UnknownArgument", {"--headless", "--fast"},
                "merge-racer: unknown argument '--fast' (merge-racer --help lists the arguments)"},
        BadLine{"ScreenshotHeadless", {"--headless", "--screenshot", "shot.png@3"},
                "merge-racer: --screenshot needs the window: it cannot be used with --headless"},
        BadLine{"ScriptIsADevice", {"--headless", "--script", "/dev/zero"},
                "merge-racer: --script: cannot read /dev/zero: not a regular file"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.Name); });

TEST_F(MainTest, RunsTheFramesAndLeavesACleanFolder) {
    fs::create_directories(Data);
    // Plants a temporary save file holding a byte-order mark and a list that was never closed, as
    // an interrupted write could leave it. The start is expected to remove it.
    const std::string leftover = Engine::SaveFiles::TempFileName(12);
    std::ofstream(Data / leftover) << "\xEF\xBB\xBF[";

    const ProgramRun run = Start({"--headless", "--frames", "3", "--data-dir", Data.string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("merge-racer: ran 3 frames"), std::string::npos) << run.Out;
    EXPECT_FALSE(fs::exists(Data / leftover));
}

TEST_F(MainTest, FolderThatCannotBeMadeExitsWithOne) {
    // A plain file stands where a parent folder is needed, so making the folder fails with "Not a
    // directory" for any user. Taking away permissions would not stop root.
    std::ofstream(Temp.Path() / "plain-file") << "x";
    const fs::path folder = Temp.Path() / "plain-file" / "data";
    const ProgramRun run = Start({"--headless", "--data-dir", folder.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "merge-racer: cannot use the data folder " + folder.string() +
                           ": cannot create the data folder: Not a directory\n");
}

TEST_F(MainTest, FolderHeldByARunningGameExitsWithOne) {
    // This store plays the part of the running game. It has to stay alive until the child has
    // ended, or the folder would be free again.
    Engine::SaveStore running(Data);
    // Checked before the child starts: if the folder were not held, the run below would prove
    // nothing.
    ASSERT_EQ(running.Open().Status, Engine::SaveStore::OpenStatus::Opened);
    running.SaveInt("Coins", 5);

    const ProgramRun run = Start({"--headless", "--frames", "1", "--data-dir", Data.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "merge-racer: the data folder " + Data.string() + " is in use by another running game\n");
    EXPECT_EQ(running.LoadInt("Coins", 0), 5);
}

struct BadScript {
    const char* Name;
    std::string Text;
    std::string Error;  // after "merge-racer: <file>: "
};

void PrintTo(const BadScript& script, std::ostream* out) { *out << script.Name; }

class MainScriptRefusalTest : public MainTest, public ::testing::WithParamInterface<BadScript> {};

// The error must name the script file and the line, and the missing data folder shows that the
// script is checked before the folder is made.
TEST_P(MainScriptRefusalTest, ExitsWithTwoNamingTheLine) {
    const fs::path script = Temp.Path() / "script.txt";
    std::ofstream(script) << GetParam().Text;
    const ProgramRun run = Start({"--headless", "--data-dir", Data.string(), "--script", script.string()});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "merge-racer: " + script.string() + ": " + GetParam().Error + "\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(fs::exists(Data));
}

INSTANTIATE_TEST_SUITE_P(
    BadScripts, MainScriptRefusalTest,
    ::testing::Values(
        BadScript{"UnknownStep", "wait 2\n\n# a comment\njump 1 2\n", "line 4: unknown step 'jump'"},
        BadScript{"PressWithoutPoint", "press 10\n", "line 1: press needs X Y (numbers)"},
        BadScript{"PointNotANumber", "tap 10 up\n", "line 1: tap needs X Y (numbers)"},
        BadScript{"DragWithoutFrames", "press 1 1\ndrag 5 5\n", "line 2: drag needs X Y FRAMES (frames 1 to 600)"},
        BadScript{"DragOfNoFrames", "drag 5 5 0\n", "line 1: drag needs X Y FRAMES (frames 1 to 600)"},
        BadScript{"ReleaseWithPoint", "release 3 4\n", "line 1: release takes nothing after it"},
        BadScript{"NegativeWait", "wait -1\n", "line 1: wait: '-1' is not a frame count from 0 to 1000000"},
        BadScript{"WaitTooLong", "wait 4000s\n", "line 1: wait: '4000s' is not a number of seconds from 0 to 3600"},
        BadScript{"HugeCoordinate", "tap 1e30 5\n", "line 1: tap needs X Y (numbers)"}),
    [](const ::testing::TestParamInfo<BadScript>& info) { return std::string(info.param.Name); });

// A script that is not a readable regular file of at most 8 MiB: the game
// neither waits on it nor reads it whole, and says why it stops.
struct UnreadableScript {
    const char* Name;
    // Runs in the test process before the program starts; the "Missing" row makes nothing.
    std::function<void(const fs::path&)> Make;  // makes what stands at the script's path
    std::string Reason;
};

void PrintTo(const UnreadableScript& c, std::ostream* out) { *out << c.Name; }

class MainUnreadableScriptTest : public MainTest, public ::testing::WithParamInterface<UnreadableScript> {};

TEST_P(MainUnreadableScriptTest, ExitsWithTwoNamingTheCause) {
    const fs::path script = Temp.Path() / "script";
    GetParam().Make(script);
    const ProgramRun run = Start({"--headless", "--data-dir", Data.string(), "--script", script.string()});
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, "merge-racer: --script: cannot read " + script.string() + ": " + GetParam().Reason + "\n");
    EXPECT_EQ(run.Out, "");
    EXPECT_FALSE(fs::exists(Data));
}

// The first two reasons are the system's own error texts, the other two the program's. Opening a
// fifo for reading normally waits for a writer, and none ever comes here, so a plain open would
// hang the run and the test with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainUnreadableScriptTest,
    ::testing::Values(
        UnreadableScript{"Missing", [](const fs::path&) {}, "No such file or directory"},
        UnreadableScript{"Folder", [](const fs::path& p) { fs::create_directories(p); }, "Is a directory"},
        UnreadableScript{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
                         "not a regular file"},
        UnreadableScript{"TooLarge",
                         [](const fs::path& p) {
                             // Nine blocks of 1 MiB make 9 MiB, over the limit of 8. The content
                             // is only blank lines, which a script may have, so the size is the
                             // one cause for refusal.
                             std::ofstream out(p, std::ios::binary);
                             const std::string block(1024 * 1024, '\n');
                             for (int i = 0; i < 9; ++i) out << block;
                         },
                         "larger than 8 MiB"}),
    [](const ::testing::TestParamInfo<UnreadableScript>& info) { return std::string(info.param.Name); });

// Covers a byte-order mark, a CRLF line end and comments behind steps in one file. With --frames 0
// the three frames reported come from the script's steps.
TEST_F(MainTest, AScriptWithAByteOrderMarkAndCommentsAfterStepsPlays) {
    const fs::path script = Temp.Path() / "script.txt";
    std::ofstream(script, std::ios::binary) << "\xEF\xBB\xBFwait 2 # the count-down\r\ntap 621 250  # buy\n# done\n";
    const ProgramRun run = Start({"--headless", "--frames", "0", "--data-dir", Data.string(), "--script", script.string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("merge-racer: ran 3 frames"), std::string::npos) << run.Out;
}

TEST_F(MainTest, AScreenshotThatCannotBeWrittenSaysWhyBeforeTheGameStarts) {
    const fs::path shot = Temp.Path() / "no-such-folder" / "shot.png";
    // Has no --headless, since that is refused together with --screenshot. The target must
    // therefore be found unusable before the game starts, and the missing data folder confirms it.
    const ProgramRun run = Start({"--data-dir", Data.string(), "--screenshot", shot.string() + "@3"});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "merge-racer: --screenshot: cannot write " + shot.string() + ": No such file or directory\n");
    EXPECT_FALSE(fs::exists(Data));
    // Here the parent folder exists, but a folder already stands at the file's own path.
    fs::create_directories(Temp.Path() / "folder.png");
    const ProgramRun folder = Start({"--data-dir", Data.string(), "--screenshot", (Temp.Path() / "folder.png").string() + "@3"});
    EXPECT_EQ(folder.ExitCode, 1);
    EXPECT_EQ(folder.Err, "merge-racer: --screenshot: cannot write " + (Temp.Path() / "folder.png").string() +
                              ": Is a directory\n");
}

// The save files of a data folder (name and bytes), without the lock and the analytics log.
std::map<std::string, std::string> SaveFilesIn(const fs::path& folder) {
    // The map sorts by name, so two folders compare equal whatever order the directory iterator
    // lists them in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == ".merge-racer.lock" || name == "analytics.jsonl") continue;
        files[name] = ReadBytes(entry.path());
    }
    return files;
}

// Finds `lines` in order in `out`, each after "merge-racer: ".
::testing::AssertionResult PrintedInOrder(const std::string& out, const std::vector<std::string>& lines) {
    // A line is matched by its beginning, so "money earned in the race" is found whatever amount
    // follows, and other output may stand between the matches.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = out.find("merge-racer: " + line, at);
        // The failure carries the line that was not found and the whole output, since a bare false
        // would not show where the run went another way.
        if (found == std::string::npos) return ::testing::AssertionFailure() << "missing in order: " << line << "\n" << out;
        at = found;
    }
    return ::testing::AssertionSuccess();
}

// What the run printed after its first line (which names the data folder).
std::string AfterFirstLine(const std::string& out) { return out.substr(out.find('\n') + 1); }

TEST_F(MainTest, TheDemoPlaysTheSameTwiceSavesSoundFilesAndASecondStartGoesOnFromThem) {
    const fs::path first = Temp.Path() / "first";
    const fs::path second = Temp.Path() / "second";
    auto play = [&](const fs::path& data) {
        // Both runs share the seed and the script and differ only in their folder, so any other
        // difference in output or files means that the game is not repeatable. --frames 0 leaves
        // the length of the run to the script.
        return Start({"--headless", "--seed", "17", "--frames", "0", "--data-dir", data.string(), "--script",
                      MERGE_RACER_SOURCE_DIR "/scripts/demo.txt"});
    };
    const ProgramRun one = play(first);
    const ProgramRun two = play(second);
    ASSERT_EQ(one.ExitCode, 0) << one.Err;
    ASSERT_EQ(two.ExitCode, 0) << two.Err;
    EXPECT_EQ(AfterFirstLine(one.Out), AfterFirstLine(two.Out));
    // Has to be read before the third run below, which starts on the same folder and may write to
    // it.
    const std::map<std::string, std::string> saved = SaveFilesIn(first);
    EXPECT_EQ(saved, SaveFilesIn(second));
    EXPECT_EQ(ReadBytes(first / "analytics.jsonl"), ReadBytes(second / "analytics.jsonl"));

    // A new player starts with the race tutorial.
    EXPECT_TRUE(PrintedInOrder(one.Out, {"scene 0 (Loading) loaded", "scene 2 (Race) loaded",
                                         "race level 1 started: GO!"}));
    EXPECT_NE(ReadBytes(first / "analytics.jsonl").find(R"({"event":"level_started","level":1})"), std::string::npos);

    // Every save file is a known key holding a byte-order mark and one compact JSON value.
    const std::vector<std::string> known = {
        "Balance_Money", "CurrentLevel", "IsBonusLevel", "IsRaceSceneTutorialComplete",
        "IsMergeSceneTutorialComplete", "BuyObjectCostData", "MergeAreaObjList", "Body_Level_", "Wheel_Level_",
        "Engine_Level_", "ObjSpawnData0", "ObjSpawnData1", "IsSoundOn", "IsHapticsOn"};
    // An ASSERT, because saved.at further down would throw if this key were absent.
    ASSERT_TRUE(saved.count("Balance_Money")) << one.Out;
    for (const auto& [name, bytes] : saved) {
        EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
        // With position 0, rfind can match only at the very start, which makes it a prefix test.
        // The mark is 3 bytes long, so a size above 3 means that a value follows it.
        EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u) << name;
        EXPECT_GT(bytes.size(), 3u) << name;
        EXPECT_EQ(bytes.find_first_of(" \n"), std::string::npos) << name;
    }
    // The balance saved is the one the last race left (nothing is spent after it).
    const std::size_t after = one.Out.rfind("balance after the race ");
    // 23 is the length of the searched text with its trailing space. For "balance after the race
    // 150" the newline comes 26 characters after the match, and 26 - 23 = 3 characters give "150".
    // The search runs from the end because a balance is printed after more than one race.
    const std::string lastBalance =
        after == std::string::npos ? "0" : one.Out.substr(after + 23, one.Out.find('\n', after) - after - 23);
    EXPECT_EQ(saved.at("Balance_Money"), "\xEF\xBB\xBF" + lastBalance);

    // The whole loop: the race tutorial won, the garage tutorial, parts of every
    // kind merged and put into the three slots, the race of the complete car
    // won, and back in the garage.
    EXPECT_TRUE(PrintedInOrder(
        one.Out, {"level 1 completed", "money earned in the race", "scene 1 (Garage) loaded", "bought part 1",
                  "merged two parts", "slots: Body empty Engine empty Wheel level 2", "bought part 6",
                  "merged two parts", "merged two parts", "slots: Body level 2 Engine level 2 Wheel level 2",
                  "scene 2 (Race) loaded", "race level 2 started: GO!", "level 2 completed",
                  "balance after the race", "scene 1 (Garage) loaded", "quit"}))
        << one.Out;
    EXPECT_EQ(saved.at("IsRaceSceneTutorialComplete"), "\xEF\xBB\xBFtrue");
    EXPECT_EQ(saved.at("IsMergeSceneTutorialComplete"), "\xEF\xBB\xBFtrue");
    // Levels 1 and 2 are won, so 3 is next. The literal is split because a hex escape takes in
    // every hex digit that follows: "\xBF3" would be read as one escape. The 't' of true and the
    // '{' are no hex digits, so the other strings need no split.
    EXPECT_EQ(saved.at("CurrentLevel"), "\xEF\xBB\xBF" "3");
    EXPECT_EQ(saved.at("Body_Level_"), "\xEF\xBB\xBF{\"Category\":\"Body\",\"Level\":2}");
    EXPECT_EQ(saved.at("Engine_Level_"), "\xEF\xBB\xBF{\"Category\":\"Engine\",\"Level\":2}");
    EXPECT_EQ(saved.at("Wheel_Level_"), "\xEF\xBB\xBF{\"Category\":\"Wheel\",\"Level\":2}");

    // A second start on the same folder goes on where the first left off.
    const ProgramRun again = Start({"--headless", "--seed", "17", "--frames", "120", "--data-dir", first.string()});
    ASSERT_EQ(again.ExitCode, 0) << again.Err;
    EXPECT_TRUE(PrintedInOrder(again.Out, {"scene 0 (Loading) loaded", "scene 1 (Garage) loaded",
                                           "slots: Body level 2 Engine level 2 Wheel level 2"}));
    const std::map<std::string, std::string> restored = SaveFilesIn(first);
    for (const char* key : {"Balance_Money", "Body_Level_", "Wheel_Level_", "Engine_Level_", "CurrentLevel",
                            "MergeAreaObjList", "BuyObjectCostData"}) {
        // A key without a file counts as empty text on either side, so at() is not called for an
        // absent key and a file missing from both maps compares equal.
        EXPECT_EQ(restored.count(key) ? restored.at(key) : "", saved.count(key) ? saved.at(key) : "") << key;
    }
}

TEST_F(MainTest, HelpAndVersionPrintAndExitWithZero) {
    const ProgramRun help = Start({"--help"});
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Out.find("--script FILE"), std::string::npos) << help.Out;
    const ProgramRun version = Start({"--version"});
    EXPECT_EQ(version.ExitCode, 0);
    // Compared in full, so a new version number has to be entered here too.
    EXPECT_EQ(version.Out, "merge-racer 0.14\n");
}

}  // namespace
