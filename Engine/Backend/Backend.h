#pragma once
#include <vector>

#include "Engine/Input/Input.h"

namespace Engine {

class Application;

// What a front end reports at the start of a frame.
struct BackendPoll {
    std::vector<PointerEvent> Pointer;  // in screen pixels, bottom-left origin, in order
    int Width = 0;                      // the drawable size in pixels
    int Height = 0;
    bool FocusChanged = false;
    bool HasFocus = true;               // meaningful when FocusChanged
    bool QuitRequested = false;
};

// A front end: where the pointer, the screen size, focus and quit come from,
// and where the frame and the sound go. The application owns it through
// RunFrames; games and the framework never talk to one directly.
class Backend {
public:
    virtual ~Backend() = default;
    virtual BackendPoll Poll() = 0;
    // Draws the frame the application just ran.
    virtual void Present() = 0;
    // Hands the playing audio sources to the speakers.
    virtual void Audio() = 0;
    // Waits for the next frame's turn (the frame cap); nothing by default.
    virtual void Pace() {}
};

struct RunOptions {
    long Frames = -1;            // -1: until quit is asked for
    float FixedDelta = 0;        // > 0: every frame advances this much; else the backend's measured time
};

// The main loop: poll → pointer, screen size, focus → Application::Frame →
// present → audio → pace. A quit request ends the loop through
// Application::Quit (so the game saves). Returns the frames run.
long RunFrames(Application& app, Backend& backend, const RunOptions& options);

// A window's size in the display's units.
struct WindowSize {
    int Width = 0;
    int Height = 0;
};

// The size a window asked for at `wanted` opens at within an area of the
// display: the wanted size when it fits, else the largest size of the same
// shape that does (at least 1 x 1).
WindowSize FitWindowSize(WindowSize wanted, WindowSize area);

// Applies one poll to the application (pointer, screen size, focus);
// true when quit was asked for.
bool ApplyPoll(Application& app, const BackendPoll& poll);

}  // namespace Engine
