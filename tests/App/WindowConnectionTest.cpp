// The built merge-racer in its window on a display server of its own: a
// pointer script plays in the window as it does headless, and when the
// display goes away under the running game (the server is killed) or its
// window does (another client destroys it), the game saves what it holds
// before the process ends.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "Support/FileBytes.h"
#include "Support/TempFolder.h"

extern char** environ;

#ifndef XVFB_PROGRAM
#define XVFB_PROGRAM ""
#endif

namespace {

namespace fs = std::filesystem;

using TestSupport::ReadBytes;
const std::string BOM = "\xEF\xBB\xBF";

// Starts `args` with the environment given, stdout to `out` (a pipe's write
// end, or -1 for a file) and stderr to the file `err`.
pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& env, int outPipe, const fs::path& out,
            const fs::path& err, int keepOpen = -1) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy = env;
    std::vector<char*> envp;
    for (std::string& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outPipe >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outPipe, 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (keepOpen >= 0) posix_spawn_file_actions_adddup2(&actions, keepOpen, 3);
    pid_t pid = -1;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Reads the pipe until `text` has come (true) or the pipe ends (false); `seen` gets everything read.
bool ReadUntil(int fd, const std::string& text, std::string& seen) {
    char buffer[4096];
    while (seen.find(text) == std::string::npos) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
}

int ExitCode(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The environment with DISPLAY replaced.
std::vector<std::string> WithDisplay(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
    }
    env.push_back("DISPLAY=" + display);
    return env;
}


// Destroys the game's window from another client of the display (as a
// window manager or a tool may), through the X library the window uses.
bool DestroyGameWindow(const std::string& display) {
    void* x11 = ::dlopen("libX11.so.6", RTLD_NOW);
    if (!x11) return false;
    auto find = [x11](const char* name) { return ::dlsym(x11, name); };
    using OpenDisplay = void* (*)(const char*);
    using DefaultRoot = unsigned long (*)(void*);
    using QueryTree = int (*)(void*, unsigned long, unsigned long*, unsigned long*, unsigned long**, unsigned int*);
    using FetchName = int (*)(void*, unsigned long, char**);
    using Free = int (*)(void*);
    using DestroyWindow = int (*)(void*, unsigned long);
    using Sync = int (*)(void*, int);
    using CloseDisplay = int (*)(void*);
    auto as = [](void* symbol, auto f) {
        std::memcpy(&f, &symbol, sizeof(f));
        return f;
    };
    const auto open = as(find("XOpenDisplay"), OpenDisplay{});
    const auto root = as(find("XDefaultRootWindow"), DefaultRoot{});
    const auto tree = as(find("XQueryTree"), QueryTree{});
    const auto name = as(find("XFetchName"), FetchName{});
    const auto free = as(find("XFree"), Free{});
    const auto destroy = as(find("XDestroyWindow"), DestroyWindow{});
    const auto sync = as(find("XSync"), Sync{});
    const auto close = as(find("XCloseDisplay"), CloseDisplay{});
    if (!open || !root || !tree || !name || !free || !destroy || !sync || !close) return false;
    void* d = open(display.c_str());
    if (!d) return false;
    unsigned long rootWindow = 0, parent = 0;
    unsigned long* children = nullptr;
    unsigned int count = 0;
    bool destroyed = false;
    if (tree(d, root(d), &rootWindow, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count && !destroyed; ++i) {
            char* title = nullptr;
            if (name(d, children[i], &title) && title) {
                if (std::string(title) == "Merge Racer") destroyed = destroy(d, children[i]) != 0;
                free(title);
            }
        }
        if (children) free(children);
    }
    sync(d, 0);
    close(d);
    return destroyed;
}

// How the display is taken from the game, and what the game says about it.
struct Loss {
    const char* Name;
    bool KillServer;  // else the window is destroyed by another client
    std::string Error;
};

void PrintTo(const Loss& l, std::ostream* out) { *out << l.Name; }

class WindowConnectionTest : public ::testing::TestWithParam<Loss> {
protected:
    // A player whose tutorials are done, with a car of level-1 parts and 5000 to spend.
    fs::path PreparedData(const std::string& name) {
        const fs::path data = Temp.Path() / name;
        fs::create_directories(data);
        std::ofstream(data / "IsRaceSceneTutorialComplete", std::ios::binary) << BOM << "true";
        std::ofstream(data / "IsMergeSceneTutorialComplete", std::ios::binary) << BOM << "true";
        std::ofstream(data / "Balance_Money", std::ios::binary) << BOM << "5000";
        for (const char* category : {"Body", "Wheel", "Engine"}) {
            std::ofstream(data / (std::string(category) + "_Level_"), std::ios::binary)
                << BOM << "{\"Category\":\"" << category << "\",\"Level\":1}";
        }
        return data;
    }
    // Two seconds for the garage to open, then a tap on the buy button (a purchase).
    fs::path Script() {
        const fs::path script = Temp.Path() / "buy.txt";
        std::ofstream(script) << "wait 2s\ntap 621 250\nwait 10\n";
        return script;
    }

    // Starts a display server of its own; false when it cannot.
    bool StartServer() {
        int fds[2];
        if (::pipe(fds) != 0) return false;
        Server = Spawn({XVFB_PROGRAM, "-displayfd", "3", "-screen", "0", "1280x1400x24", "-nolisten", "tcp"},
                       WithDisplay(""), -1, Temp.Path() / "xvfb.out", Temp.Path() / "xvfb.err", fds[1]);
        ::close(fds[1]);
        std::string number;
        const bool ready = Server > 0 && ReadUntil(fds[0], "\n", number);
        ::close(fds[0]);
        if (!ready) return false;
        Display = ":" + number.substr(0, number.find('\n'));
        return true;
    }
    void TearDown() override {
        if (Server > 0) {
            ::kill(Server, SIGKILL);
            ::waitpid(Server, nullptr, 0);
        }
    }

    TestSupport::TempFolder Temp;
    pid_t Server = -1;
    std::string Display;
};

TEST_P(WindowConnectionTest, AGameWhoseDisplayIsTakenSavesThePurchaseItsScriptMade) {
    if (std::string(XVFB_PROGRAM).empty()) GTEST_SKIP() << "no Xvfb to start a display of its own";
    // What the purchase leaves saved when the game ends as it should (headless).
    const fs::path reference = PreparedData("reference");
    const pid_t headless =
        Spawn({MERGE_RACER_PROGRAM, "--headless", "--seed", "7", "--frames", "0", "--data-dir", reference.string(),
               "--script", Script().string()},
              WithDisplay(""), -1, Temp.Path() / "headless.out", Temp.Path() / "headless.err");
    ASSERT_EQ(ExitCode(headless), 0) << ReadBytes(Temp.Path() / "headless.err");
    const std::string spent = ReadBytes(reference / "Balance_Money");
    ASSERT_NE(spent, BOM + "5000") << "the script bought nothing";

    ASSERT_TRUE(StartServer()) << ReadBytes(Temp.Path() / "xvfb.err");
    const fs::path data = PreparedData("window");
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    const pid_t game = Spawn({MERGE_RACER_PROGRAM, "--seed", "7", "--data-dir", data.string(), "--script",
                              Script().string()},
                             WithDisplay(Display), out[1], {}, Temp.Path() / "game.err");
    ::close(out[1]);
    ASSERT_GT(game, 0);
    std::string printed;
    const bool played = ReadUntil(out[0], "merge-racer: script played in ", printed);
    // The display goes away under the running window, or the window does.
    if (GetParam().KillServer) {
        ::kill(Server, SIGKILL);
        ::waitpid(Server, nullptr, 0);
        Server = -1;
    } else {
        EXPECT_TRUE(DestroyGameWindow(Display)) << "no window to destroy";
    }
    const int code = ExitCode(game);
    ::close(out[0]);
    const std::string err = ReadBytes(Temp.Path() / "game.err");
    ASSERT_TRUE(played) << printed << err;
    EXPECT_EQ(code, 1) << err;
    EXPECT_NE(err.find(GetParam().Error), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(data / "Balance_Money"), spent);
    EXPECT_EQ(ReadBytes(data / "MergeAreaObjList"), ReadBytes(reference / "MergeAreaObjList"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowConnectionTest,
    ::testing::Values(Loss{"ServerKilled", true,
                           "Window: the connection to the display was lost; the game was saved before it ends"},
                      Loss{"WindowDestroyed", false,
                           "Window: the display refused a request (the window may be gone); the game was saved"}),
    [](const ::testing::TestParamInfo<Loss>& info) { return std::string(info.param.Name); });

}  // namespace
