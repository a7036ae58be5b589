// The desktop front end: ties the SDL window, the frame renderer and the audio mixer together, and takes screenshots.
#include "Engine/Backend/Window.h"

#include <stb_image_write.h>

#include <algorithm>

#include "Engine/Backend/AudioMixer.h"
#include "Engine/Backend/DisplayConnection.h"
#include "Engine/Backend/FrameRenderer.h"
#include "Engine/Backend/WindowPlatform.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

namespace Engine {

// Destroyed in reverse: the sound stops, the renderer lets go of the GPU, then the window and its context close.
struct Window::Impl {
    WindowOptions Options;
    WindowPlatform Platform;
    FrameRenderer Renderer;
    AudioMixer Sound;
    long Presented = 0;
    std::filesystem::path ScreenshotFile;
    // Presented is already at least 1 when it is compared, so -1 matches no frame and means no
    // screenshot is asked for.
    long ScreenshotFrame = -1;
    bool ScreenshotDone = false, ScreenshotError = false;
};

// The platform opens first because the renderer's Init needs a current GL context. On failure the
// half-built Impl is destroyed on return and the reason is left in error. The sound device has no
// say in the result.
std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    auto impl = std::make_unique<Impl>();
    impl->Options = options;
    if (!impl->Platform.Open(options, error)) return nullptr;
    if (!impl->Renderer.Init(options.Font, error)) return nullptr;
    // A display that goes away ends the process: the game saves first.
    DisplayConnection::WatchForLoss();
    if (options.Sound) impl->Sound.Open();
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defaulted here, where Impl is complete, because the unique_ptr must be able to delete it.
Window::~Window() = default;

BackendPoll Window::Poll() { return _impl->Platform.Poll(); }

// The counter goes up before the comparison, so a request for frame 3 is met in the third call. A
// request for a number already passed sets neither result flag.
void Window::Present() {
    int width = 0, height = 0;
    _impl->Platform.DrawableSize(width, height);
    _impl->Renderer.Draw(width, height);
    ++_impl->Presented;
    if (_impl->Presented == _impl->ScreenshotFrame) {
        int w = 0, h = 0;
        // Read before Swap, since the back buffer's content is undefined once it has been swapped.
        std::vector<std::uint8_t> rgba = ReadPixels(w, h);
        const std::string file = _impl->ScreenshotFile.string();
        if (!rgba.empty() && stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4)) {
            _impl->ScreenshotDone = true;
        } else {
            _impl->ScreenshotError = true;
            Log::Error("Window: the screenshot cannot be written");
        }
    }
    _impl->Platform.Swap();
}

// Needs the GL context to be current. The size is written to both parameters even when the result
// is empty, as it is for a drawable of zero width or height.
std::vector<std::uint8_t> Window::ReadPixels(int& width, int& height) {
    _impl->Platform.DrawableSize(width, height);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    if (rows.empty()) return rows;
    // Rows are packed without padding, which the stride below counts on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; images run top-down.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> line(stride);
    // Swaps rows from the outside in, through one spare row. With height 5, rows 0 and 4 and rows
    // 1 and 3 change places, and the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rows.data() + static_cast<std::size_t>(y) * stride;
        std::uint8_t* b = rows.data() + static_cast<std::size_t>(height - 1 - y) * stride;
        std::copy(a, a + stride, line.data());
        std::copy(b, b + stride, a);
        std::copy(line.begin(), line.end(), b);
    }
    return rows;
}

// Does nothing without an open sound device or a current application, so the loop can call it
// every frame regardless.
void Window::Audio() {
    if (!_impl->Sound.IsOpen() || !Application::HasCurrent()) return;
    _impl->Sound.Sync(Application::Current());
}

void Window::Pace() { _impl->Platform.Pace(_impl->Options.FrameCap); }

// Clears both flags, so a further screenshot can be asked for after one has been taken or has
// failed. A new request replaces one still waiting.
void Window::ScreenshotAt(std::filesystem::path file, long frame) {
    _impl->ScreenshotFile = std::move(file);
    _impl->ScreenshotFrame = frame;
    _impl->ScreenshotDone = _impl->ScreenshotError = false;
}
bool Window::ScreenshotTaken() const { return _impl->ScreenshotDone; }
bool Window::ScreenshotFailed() const { return _impl->ScreenshotError; }
void Window::PushMouse(MouseAction action, int x, int y) { _impl->Platform.PushMouse(action, x, y); }
void Window::WindowSize(int& width, int& height) const { _impl->Platform.WindowSize(width, height); }
void Window::Resize(int width, int height) { _impl->Platform.Resize(width, height); }
long Window::PresentedFrames() const { return _impl->Presented; }
int Window::DrawCalls() const { return _impl->Renderer.LastDrawCalls(); }

}  // namespace Engine
