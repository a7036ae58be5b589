// The SDL side of the window: the window and its GL context, its events as pointer input, its size and the frame pacing.
#pragma once
#ifndef SDL_MAIN_HANDLED
#define SDL_MAIN_HANDLED  // the program keeps its own main
#endif
#include <SDL.h>

#include <string>

#include "Engine/Backend/Backend.h"
#include "Engine/Backend/Window.h"

namespace Engine {

class WindowPlatform {
public:
    WindowPlatform() = default;
    WindowPlatform(const WindowPlatform&) = delete;
    WindowPlatform& operator=(const WindowPlatform&) = delete;
    ~WindowPlatform();

    // Opens the window with a current OpenGL 3.3 core context; false and a reason when it cannot.
    bool Open(const WindowOptions& options, std::string& error);
    // The events since the last poll: pointer, focus, quit, and the drawable's size.
    BackendPoll Poll();
    void PushMouse(Window::MouseAction action, int x, int y);
    // Waits for the next frame's turn at `frameCap` frames per second (0: no wait).
    void Pace(int frameCap);
    void Swap();
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    void Resize(int width, int height);

private:
    bool _videoInit = false;
    SDL_Window* _sdl = nullptr;
    SDL_GLContext _context = nullptr;
    bool _pointerDown = false;
    Uint64 _nextFrameAt = 0;
};

}  // namespace Engine
