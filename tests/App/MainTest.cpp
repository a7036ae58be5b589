// Runs the built merge-racer as a player would and checks what it says and
// how it exits.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Save/SaveFiles.h"
#include "Engine/Save/SaveStore.h"
#include "Support/TempFolder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class MainTest : public ::testing::Test {
protected:
    ProgramRun Start(std::vector<std::string> args) {
        args.insert(args.begin(), MERGE_RACER_PROGRAM);
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);

        const fs::path out = Temp.Path() / "stdout";
        const fs::path err = Temp.Path() / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ProgramRun run;
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return run;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.Out = ReadBytes(out);
        run.Err = ReadBytes(err);
        return run;
    }

    TestSupport::TempFolder Temp;
    const fs::path Data = Temp.Path() / "data";
};

struct BadLine {
    const char* Name;
    std::vector<std::string> Args;
    std::string Error;
};

void PrintTo(const BadLine& line, std::ostream* out) { *out << line.Name; }

class MainRefusalTest : public MainTest, public ::testing::WithParamInterface<BadLine> {};

TEST_P(MainRefusalTest, ExitsWithTwoAndOneLine) {
    const ProgramRun run = Start(GetParam().Args);
    EXPECT_EQ(run.ExitCode, 2);
    EXPECT_EQ(run.Err, GetParam().Error + "\n");
    EXPECT_EQ(run.Out, "");
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, MainRefusalTest,
    ::testing::Values(
        BadLine{"EmptyFrames", {"--headless", "--frames", ""},
                "merge-racer: --frames: '' is not a whole number from 0 to 10000000"},
        BadLine{"HugeFrames", {"--headless", "--frames", "99999999999999999999999"},
                "merge-racer: --frames: '99999999999999999999999' is not a whole number from 0 to 10000000"},
        BadLine{"MissingFrames", {"--headless", "--frames"}, "merge-racer: --frames needs a value"},
        BadLine{"EmptyDataDir", {"--headless", "--data-dir", ""}, "merge-racer: --data-dir: the folder name is empty"}),
    [](const ::testing::TestParamInfo<BadLine>& info) { return std::string(info.param.Name); });

TEST_F(MainTest, RunsTheFramesAndLeavesACleanFolder) {
    fs::create_directories(Data);
    const std::string leftover = Engine::SaveFiles::TempFileName(12);
    std::ofstream(Data / leftover) << "\xEF\xBB\xBF[";

    const ProgramRun run = Start({"--headless", "--frames", "3", "--data-dir", Data.string()});
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_NE(run.Out.find("merge-racer: ran 3 frames"), std::string::npos) << run.Out;
    EXPECT_FALSE(fs::exists(Data / leftover));
}

TEST_F(MainTest, FolderThatCannotBeMadeExitsWithOne) {
    std::ofstream(Temp.Path() / "plain-file") << "x";
    const fs::path folder = Temp.Path() / "plain-file" / "data";
    const ProgramRun run = Start({"--headless", "--data-dir", folder.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "merge-racer: cannot use the data folder " + folder.string() +
                           ": cannot create the data folder: Not a directory\n");
}

TEST_F(MainTest, FolderHeldByARunningGameExitsWithOne) {
    Engine::SaveStore running(Data);
    ASSERT_EQ(running.Open().Status, Engine::SaveStore::OpenStatus::Opened);
    running.SaveInt("Coins", 5);

    const ProgramRun run = Start({"--headless", "--frames", "1", "--data-dir", Data.string()});
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Err, "merge-racer: the data folder " + Data.string() + " is in use by another running game\n");
    EXPECT_EQ(running.LoadInt("Coins", 0), 5);
}

}  // namespace
