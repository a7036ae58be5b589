// The desktop front end's interface: a window that draws each frame, plays the sound and turns the mouse into the finger.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Backend/Backend.h"

namespace Engine {

struct WindowOptions {
    // The size asked for (in the display's units); a window that would not fit
    // the display's usable area (less its frame) opens at the largest size of
    // the same shape that does. The window can be resized.
    int Width = 621;
    int Height = 1344;
    std::string Title = "Merge Racer";
    int FrameCap = 60;  // frames per second at most; 0: no cap
    bool Sound = true;  // open an audio device (a missing one is only logged)
    std::filesystem::path Font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
};

// The desktop front end: a window with an OpenGL 3.3 core context. It draws
// the render model (the sky: a vertical gradient when the sky material has
// "_TopColor" and "_BottomColor" (and "_MiddleColor" at half height), else its
// flat colour; mesh renderers flat-shaded in their materials' colours, the
// opaque ones in one batch per mesh, the translucent ones after them in their
// order; fog; trails in one batch, facing the camera or flat on the ground;
// particles in one batch as soft round puffs of their size, fading out near
// the eye; texts on world objects, hidden by what stands in front of them),
// then the post-processing volumes' effects over the 3-D picture (lens
// distortion as a barrel warp that still fills the screen, motion blur as a
// blend with the previous picture; nothing while they are neutral), then the
// UI draw list (rectangles, images in their sprites' shapes, radial fills and
// gradients, clip masks, text, each turned as the layout turned it), then
// floating numbers, flying icons and world texts shown over the world. It mixes the playing audio sources into one audio stream and
// turns the mouse into the finger.
class Window : public Backend {
public:
    // Opens the window; nullptr and a reason when it cannot be opened.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window() override;

    BackendPoll Poll() override;
    void Present() override;
    void Audio() override;
    void Pace() override;

    // Writes the next presented frame with the given number (1 = the first
    // frame presented) to a PNG file.
    void ScreenshotAt(std::filesystem::path file, long frame);
    // After that frame: whether the file was written.
    bool ScreenshotTaken() const;
    bool ScreenshotFailed() const;

    // The frame as drawn (before it is shown), RGBA rows from the top.
    std::vector<std::uint8_t> ReadPixels(int& width, int& height);
    long PresentedFrames() const;
    // The draw calls of the last presented frame.
    int DrawCalls() const;

    // Mouse input as the windowing system would deliver it, in window
    // coordinates (origin top left, the window's own units): it reaches the
    // game through the next Poll, as a player's mouse would.
    enum class MouseAction { Press, Move, Release };
    void PushMouse(MouseAction action, int x, int y);
    // The window's size in its own units (what the mouse is measured in).
    void WindowSize(int& width, int& height) const;
    // Asks for a new window size, as a player dragging its edge would.
    void Resize(int width, int height);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
