#pragma once
#include "Engine/Backend/Backend.h"
#include "Engine/Input/Screen.h"

namespace Engine {

// The front end of tests and --headless: the pointer comes from scripted
// frames (Input::QueueScriptedFrame), the screen keeps a fixed size, nothing
// is drawn and nothing is heard.
class Headless : public Backend {
public:
    explicit Headless(int width = Screen::DEFAULT_WIDTH, int height = Screen::DEFAULT_HEIGHT)
        : _width(width), _height(height) {}
    BackendPoll Poll() override;
    void Present() override { ++_presented; }
    void Audio() override {}
    long PresentedFrames() const { return _presented; }

private:
    int _width;
    int _height;
    long _presented = 0;
};

}  // namespace Engine
