// The SDL side of the window: the window and its GL context, its events as pointer input, its size and the frame pacing.
#include "Engine/Backend/WindowPlatform.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>


namespace Engine {
namespace {

// Room left for a window's frame (title bar and edges) below and above it,
// in the display's units, when the display's usable area is measured.
constexpr int FRAME_ALLOWANCE = 48;

}  // namespace

// Undoes Open in reverse: the context needs its window, and the window needs the video subsystem.
// Each step is guarded, so this also cleans up after an Open that stopped halfway.
WindowPlatform::~WindowPlatform() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_sdl) SDL_DestroyWindow(_sdl);
    if (_videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Failures before _videoInit is set leave nothing for the destructor to undo. Later ones return at
// once and leave the cleanup to it.
bool WindowPlatform::Open(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing; a player
    // would face an invisible game, so that counts as no display (unless the
    // driver was asked for by name).
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!std::getenv("SDL_VIDEODRIVER") && driver &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) {
        // The flag is not set yet, so the destructor would not release the subsystem; it is
        // released here. The error text is fixed because SDL itself reported no failure.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display";
        return false;
    }
    _videoInit = true;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // The size that fits the display's usable area, with room for a title
    // bar until the window's own frame is known.
    const ::Engine::WindowSize wanted{options.Width, options.Height};
    SDL_Rect usable{};
    const bool knowsArea = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
    ::Engine::WindowSize size = knowsArea ? FitWindowSize(wanted, {usable.w, usable.h - FRAME_ALLOWANCE})
                                          : FitWindowSize(wanted, {});
    _sdl = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.Width,
                            size.Height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_sdl) {
        error = std::string("the window cannot be opened: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(_sdl, 64, 64);
    int top = 0, left = 0, bottom = 0, right = 0;
    // The real frame can be measured once the window exists, and matters if it is taller than the
    // room reserved. Borders of 30 and 10 fit within 48 and change nothing. Borders of 50 and 6
    // make 56, so on a usable height of 1040 the window is fitted again into 984. The fit starts
    // from the size asked for, not from the already reduced one.
    if (knowsArea && SDL_GetWindowBordersSize(_sdl, &top, &left, &bottom, &right) == 0 &&
        top + bottom > FRAME_ALLOWANCE) {
        size = FitWindowSize(wanted, {usable.w - left - right, usable.h - top - bottom});
        SDL_SetWindowSize(_sdl, size.Width, size.Height);
        SDL_SetWindowPosition(_sdl, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    _context = SDL_GL_CreateContext(_sdl);
    if (!_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(0);  // the frame cap paces the loop
    return true;
}

// Empties SDL's event queue into one BackendPoll, with pointer events in the order they came.
// Positions change from window units with y down to drawable pixels with y up. In a 600 by 800
// window with a 1200 by 1600 drawable, a click at (100, 200) becomes (200, 1200).
BackendPoll WindowPlatform::Poll() {
    BackendPoll poll;
    int winW = 1, winH = 1;
    SDL_GetWindowSize(_sdl, &winW, &winH);
    SDL_GL_GetDrawableSize(_sdl, &poll.Width, &poll.Height);
    // The divisor is held at 1 or more, so a window reported with zero size cannot cause a
    // division by zero.
    const float kx = static_cast<float>(poll.Width) / static_cast<float>(std::max(1, winW));
    const float ky = static_cast<float>(poll.Height) / static_cast<float>(std::max(1, winH));
    auto toScreen = [&](int x, int y) {
        return Vector2{static_cast<float>(x) * kx, static_cast<float>(winH - y) * ky};
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: poll.QuitRequested = true; break;
            case SDL_WINDOWEVENT:
                // If focus changes several times between two polls, the last change is the one
                // reported.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) poll.FocusChanged = true, poll.HasFocus = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) poll.FocusChanged = true, poll.HasFocus = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // _pointerDown lasts from poll to poll, as press and release may arrive in
                // different ones. It keeps Down and Up strictly alternating: a second press
                // without a release is dropped, and so is a release without a press.
                if (e.button.button == SDL_BUTTON_LEFT && !_pointerDown) {
                    _pointerDown = true;
                    poll.Pointer.push_back(PointerEvent::Down(toScreen(e.button.x, e.button.y)));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && _pointerDown) {
                    _pointerDown = false;
                    poll.Pointer.push_back(PointerEvent::Up(toScreen(e.button.x, e.button.y)));
                }
                break;
            // Moves are passed on whether or not the button is held.
            case SDL_MOUSEMOTION: poll.Pointer.push_back(PointerEvent::Move(toScreen(e.motion.x, e.motion.y))); break;
            default: break;
        }
    }
    return poll;
}

// Puts a real SDL event in the queue, so it takes the same path through Poll as a hardware mouse,
// including the scaling and the press and release pairing. Coordinates therefore stay in window
// units here.
void WindowPlatform::PushMouse(Window::MouseAction action, int x, int y) {
    SDL_Event e{};
    if (action == Window::MouseAction::Move) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(_sdl);
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.type = action == Window::MouseAction::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(_sdl);
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = action == Window::MouseAction::Press ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

// Waits for a deadline kept across calls, not for a fixed time from now, so a frame that runs
// slightly late is made up by a shorter wait.
void WindowPlatform::Pace(int frameCap) {
    if (frameCap <= 0) return;
    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 period = freq / static_cast<Uint64>(frameCap);
    const Uint64 now = SDL_GetPerformanceCounter();
    // The first call starts the schedule at the present moment. So does a delay of more than one
    // period, as after a long stall; otherwise a run of frames would rush through without waiting
    // to catch up.
    if (_nextFrameAt == 0 || now > _nextFrameAt + period) _nextFrameAt = now;
    _nextFrameAt += period;
    for (Uint64 t = SDL_GetPerformanceCounter(); t < _nextFrameAt; t = SDL_GetPerformanceCounter()) {
        const Uint64 ms = (_nextFrameAt - t) * 1000 / freq;
        // Sleeps one millisecond less than remains, since SDL_Delay may oversleep, and spins
        // through the rest. With 5.4 ms left, ms is 5 and the sleep asks for 4; the last stretch
        // is polled on the counter.
        if (ms > 1) SDL_Delay(static_cast<Uint32>(ms - 1));
    }
}

void WindowPlatform::Swap() { SDL_GL_SwapWindow(_sdl); }
void WindowPlatform::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_sdl, &width, &height); }
void WindowPlatform::WindowSize(int& width, int& height) const { SDL_GetWindowSize(_sdl, &width, &height); }
// Sizes below 1 are raised to 1, so zero or negative requests do not reach SDL.
void WindowPlatform::Resize(int width, int height) { SDL_SetWindowSize(_sdl, std::max(1, width), std::max(1, height)); }

}  // namespace Engine
