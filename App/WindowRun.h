#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "App/PointerScript.h"

namespace Engine {
class Application;
}

namespace App {

struct WindowRunOptions {
    long Frames = -1;                    // -1: until the window is closed
    std::filesystem::path Screenshot;    // empty: none
    long ScreenshotFrame = 0;            // 1 = the first frame
    int Width = 621;
    int Height = 1344;
    // Played from the first frame on, its points scaled from the phone screen
    // (Engine::Screen's default size) to the window's; the mouse works too.
    std::vector<PointerStep> Script;
};

// True when this build has its desktop window.
bool WindowAvailable();

// Why the screenshot file cannot be written ("" when it can): tried without
// leaving a file behind or changing one that is there.
std::string ScreenshotUnwritable(const std::filesystem::path& file);

// Runs the application in a window until it is closed (or for the frames
// asked for), then quits the application. Exit status: 0 after the run,
// 1 when the window cannot be opened or the screenshot cannot be written.
// With a screenshot every frame advances 1/60 s and the frame cap is off.
// With a script, "merge-racer: script played in N frames" is printed after
// the frame that takes its last step. A lost display connection saves the
// game and ends the process with 1 (Engine/Backend/DisplayConnection.h).
int RunWindow(Engine::Application& app, const WindowRunOptions& options);

}  // namespace App
