// merge-racer: the game's executable.
//   merge-racer [--headless] [--frames N] [--data-dir DIR] [--screenshot FILE@FRAME]
// Exit status: 0 after the run, 1 when the data folder cannot be used (or
// another running game holds it), 2 for a malformed command line.
#include <cstdio>
#include <string>
#include <vector>

#include "App/CommandLine.h"
#include "App/WindowRun.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Save/SaveStore.h"

int main(int argc, char** argv) {
    const App::CommandLineResult commandLine = App::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!commandLine.Parsed) {
        std::fprintf(stderr, "%s\n", commandLine.Error.c_str());
        return 2;
    }
    const App::CommandLine& line = *commandLine.Parsed;

    Engine::ApplicationOptions options;
    options.DataFolder = line.DataFolder;
    options.Headless = line.Headless;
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

    app.RegisterScene(0, "Empty", [](Engine::Scene&) {});
    app.LoadSceneNow(0);
    std::printf("merge-racer: data folder %s\n", folder.c_str());
    std::printf("merge-racer: loaded scene 0 (%s)\n", app.ActiveScene()->Name().c_str());
    if (!line.Headless) {
        // The window runs until it is closed, or up to the screenshot's frame.
        App::WindowRunOptions window;
        window.Screenshot = line.Screenshot;
        window.ScreenshotFrame = line.ScreenshotFrame;
        window.Frames = line.Screenshot.empty() ? -1 : line.ScreenshotFrame;
        return App::RunWindow(app, window);
    }
    for (long f = 0; f < line.Frames; ++f) app.Frame(1.0f / 60.0f);
    std::printf("merge-racer: ran %ld frames, %.3f s of game time\n", line.Frames, Engine::Time::GameTime());
    app.Quit();
    std::printf("merge-racer: quit\n");
    return 0;
}
