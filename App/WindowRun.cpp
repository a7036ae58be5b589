/*
 * Runs the game in a desktop window when MERGE_RACER_WINDOW is defined, and otherwise gives
 * versions of the same two functions that report there is none. RunWindow opens the window, asks
 * for the screenshot if one is named, runs the frames and turns the outcome into an exit status.
 * The screenshot has to be requested before the frames run.
 */
#include "App/WindowRun.h"

#include <cstdio>

#include "Engine/Core/Application.h"

#ifdef MERGE_RACER_WINDOW
#include "Engine/Backend/Window.h"
#endif

namespace App {

#ifdef MERGE_RACER_WINDOW

bool WindowAvailable() { return true; }

int RunWindow(Engine::Application& app, const WindowRunOptions& options) {
    Engine::WindowOptions windowOptions;
    windowOptions.Width = options.Width;
    windowOptions.Height = options.Height;
    // A screenshot run plays a fixed timeline (every frame 1/60 s, no waiting
    // between frames), so the same command line gives the same picture.
    const bool screenshot = !options.Screenshot.empty();
    if (screenshot) windowOptions.FrameCap = 0;
    std::string error;
    std::unique_ptr<Engine::Window> window = Engine::Window::Open(windowOptions, error);
    // No frames will run on this path, so the application is quit here before returning.
    if (!window) {
        std::fprintf(stderr, "merge-racer: %s\n", error.c_str());
        app.Quit();
        return 1;
    }
    if (!options.Screenshot.empty()) window->ScreenshotAt(options.Screenshot, options.ScreenshotFrame);
    Engine::RunOptions run;
    run.Frames = options.Frames;
    if (screenshot) run.FixedDelta = 1.0f / 60.0f;
    const long frames = Engine::RunFrames(app, *window, run);
    std::printf("merge-racer: ran %ld frames in the window\n", frames);
    if (screenshot) {
        // Whether the picture was written is known only after the run; frames that ran without
        // producing it still end in status 1.
        if (!window->ScreenshotTaken()) {
            std::fprintf(stderr, "merge-racer: no screenshot written to %s\n", options.Screenshot.string().c_str());
            return 1;
        }
        std::printf("merge-racer: screenshot of frame %ld written to %s\n", options.ScreenshotFrame,
                    options.Screenshot.string().c_str());
    }
    return 0;
}

#else

bool WindowAvailable() { return false; }

// Quits the application and returns 1, just as a failed open does in the other build.
int RunWindow(Engine::Application& app, const WindowRunOptions&) {
    std::fprintf(stderr, "merge-racer: this build has no window (SDL2 was not found); use --headless\n");
    app.Quit();
    return 1;
}

#endif

}  // namespace App
