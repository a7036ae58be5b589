// merge-racer: the game's executable.
//   merge-racer [--headless] [--frames N] [--data-dir DIR] [--seed N] [--script FILE]
//               [--screenshot FILE@FRAME] [--help] [--version]
// Exit status: 0 after the run, 1 when the data folder cannot be used (or
// another running game holds it), the window cannot be opened, the screenshot
// cannot be written or the display connection is lost (after saving), 2 for a
// malformed command line or a script that cannot be read or is malformed.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "App/CommandLine.h"
#include "App/PointerScript.h"
#include "App/WindowRun.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Save/SaveFiles.h"
#include "Engine/Save/SaveStore.h"
#include "Scenes/GameScenes.h"

namespace {

constexpr const char* VERSION = "merge-racer 0.14";
constexpr float FRAME = 1.0f / 60.0f;

// Reads and checks the pointer script; prints the error and gives false when
// it cannot be used. The file is read as the save store reads its files: a
// regular file of at most 8 MiB, read once, never waiting on a pipe or device.
bool LoadScript(const App::CommandLine& line, std::vector<App::PointerStep>& steps) {
    if (line.Script.empty()) return true;
    std::string text;
    const Engine::SaveFiles::ReadResult read = Engine::SaveFiles::ReadFile(line.Script, text);
    if (read.Status != Engine::SaveFiles::ReadStatus::Read) {
        const std::string why =
            read.Status == Engine::SaveFiles::ReadStatus::Missing ? Engine::SaveFiles::ErrorText(ENOENT) : read.Reason;
        std::fprintf(stderr, "merge-racer: --script: cannot read %s: %s\n", line.Script.string().c_str(), why.c_str());
        return false;
    }
    App::PointerScriptResult script = App::ParsePointerScript(text);
    if (!script.Error.empty()) {
        std::fprintf(stderr, "merge-racer: %s: %s\n", line.Script.string().c_str(), script.Error.c_str());
        return false;
    }
    steps = std::move(script.Steps);
    return true;
}

// The frame loop of the headless front end: the script's frames, then
// `frames` more, printing what happened after every frame.
void RunHeadless(Engine::Application& app, const Scenes::GameScenes& scenes, const std::vector<App::PointerStep>& steps,
                 long frames) {
    Scenes::PlayLog log(scenes);
    long ran = 0;
    auto frame = [&] {
        app.Frame(FRAME);
        ++ran;
        for (const std::string& text : log.Poll(app)) std::printf("merge-racer: %s\n", text.c_str());
    };
    for (const App::PointerStep& step : steps) {
        App::QueuePointerStep(step, FRAME);
        while (Engine::ScriptedPointer::PendingFrames() > 0 && !app.IsQuitting()) frame();
    }
    for (long f = 0; f < frames && !app.IsQuitting(); ++f) frame();
    std::printf("merge-racer: ran %ld frames, %.3f s of game time\n", ran, Engine::Time::GameTime());
}

}  // namespace

int main(int argc, char** argv) {
    const App::CommandLineResult commandLine = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine.Parsed) {
        std::fprintf(stderr, "%s\n", commandLine.Error.c_str());
        return 2;
    }
    const App::CommandLine& line = *commandLine.Parsed;
    if (line.Help) {
        std::printf("%s", App::USAGE);
        return 0;
    }
    if (line.Version) {
        std::printf("%s\n", VERSION);
        return 0;
    }
    std::vector<App::PointerStep> steps;
    if (!LoadScript(line, steps)) return 2;
    if (!line.Screenshot.empty()) {
        const std::string why = App::ScreenshotUnwritable(line.Screenshot);
        if (!why.empty()) {
            std::fprintf(stderr, "merge-racer: --screenshot: cannot write %s: %s\n", line.Screenshot.string().c_str(),
                         why.c_str());
            return 1;
        }
    }

    Engine::ApplicationOptions options;
    options.DataFolder = line.DataFolder;
    options.Headless = line.Headless;
    if (line.Seed) options.Seed = *line.Seed;
    Engine::Application app(options);

    const Engine::SaveStore::OpenResult& saves = app.Saves().OpenState();
    const std::string folder = app.DataFolder().string();
    if (saves.Status == Engine::SaveStore::OpenStatus::InUse) {
        std::fprintf(stderr, "merge-racer: the data folder %s is in use by another running game\n", folder.c_str());
        return 1;
    }
    if (saves.Status != Engine::SaveStore::OpenStatus::Opened) {
        std::fprintf(stderr, "merge-racer: cannot use the data folder %s: %s\n", folder.c_str(), saves.Reason.c_str());
        return 1;
    }

    const Scenes::GameScenes scenes = Scenes::RegisterGameScenes(app);
    std::printf("merge-racer: data folder %s\n", folder.c_str());
    app.LoadSceneNow(Scenes::LOADING_SCENE);
    std::printf("merge-racer: scene 0 (%s) loaded\n", app.ActiveScene()->Name().c_str());
    if (!line.Headless) {
        // The window runs until it is closed, or up to the screenshot's frame.
        App::WindowRunOptions window;
        window.Screenshot = line.Screenshot;
        window.ScreenshotFrame = line.ScreenshotFrame;
        window.Frames = line.Screenshot.empty() ? -1 : line.ScreenshotFrame;
        window.Script = std::move(steps);
        return App::RunWindow(app, window);
    }
    RunHeadless(app, scenes, steps, line.Frames);
    app.Quit();
    std::printf("merge-racer: quit\n");
    return 0;
}
