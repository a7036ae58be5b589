#pragma once
#include <filesystem>
#include <string>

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
};

// True when this build has its desktop window.
bool WindowAvailable();

// Runs the application in a window until it is closed (or for the frames
// asked for), then quits the application. Exit status: 0 after the run,
// 1 when the window cannot be opened or the screenshot cannot be written.
// With a screenshot every frame advances 1/60 s and the frame cap is off.
int RunWindow(Engine::Application& app, const WindowRunOptions& options);

}  // namespace App
