/*
 * Runs the game in a desktop window, or in a build without one prints an error and quits the
 * application. RunWindow opens the window, wraps it in a backend that feeds in the script, and
 * lets RunFrames drive the frames through that backend. Afterwards it turns the fate of the
 * screenshot into the exit status. The check of the screenshot's path is built either way, because
 * main calls it before the application is created. Both variants of RunWindow must keep the same
 * signature.
 */
#include "App/WindowRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "Engine/Core/Application.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Input/Screen.h"
#include "Engine/Save/SaveFiles.h"

#ifdef MERGE_RACER_WINDOW
#include "Engine/Backend/Window.h"
#endif

namespace App {

std::string ScreenshotUnwritable(const std::filesystem::path& file) {
    // Non-blocking, so a pipe in the file's place cannot stall the start.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
    // O_EXCL makes the open succeed only if it created the file, so the unlink takes away the
    // probe's own empty file and not one that was there before.
    if (fd >= 0) {
        ::close(fd);
        ::unlink(file.c_str());
        return {};
    }
    // Any other error, such as a missing parent folder, is the final answer; only an existing name
    // is worth a second look.
    if (errno != EEXIST) return Engine::SaveFiles::ErrorText(errno);
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return Engine::SaveFiles::ErrorText(EISDIR);
    // Without O_TRUNC the existing contents stay as they are. A link to nowhere also ends up here:
    // stat fails on it, and this open supplies the reason.
    fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return Engine::SaveFiles::ErrorText(errno);
    ::close(fd);
    // A device such as /dev/null opens for writing without an error, so the kind of file has to be
    // tested as well.
    if (!S_ISREG(info.st_mode)) return "not a regular file";
    return {};
}

#ifdef MERGE_RACER_WINDOW

namespace {

// The window, with the script's steps queued on the pointer at the first
// poll (when the window's size is known) and a line printed once they are played.
class ScriptedWindow : public Engine::Backend {
public:
    // Keeps plain pointers to the window and the script, so both must outlive this object.
    ScriptedWindow(Engine::Window& window, const std::vector<PointerStep>& script, float frameDelta)
        : _window(&window), _script(&script), _frameDelta(frameDelta) {}

    Engine::BackendPoll Poll() override {
        Engine::BackendPoll poll = _window->Poll();
        // While the size is still 0 the factors would move every point to (0, 0), so queueing
        // waits for a later poll. With an empty script _queued stays false and Present prints
        // nothing.
        if (!_script->empty() && !_queued && poll.Width > 0 && poll.Height > 0) {
            _queued = true;
            // With the 1242 x 2688 phone screen and a 621 x 1344 window both factors are 0.5, so
            // "tap 600 1000" lands at (300, 500).
            const float kx = static_cast<float>(poll.Width) / static_cast<float>(Engine::Screen::DEFAULT_WIDTH);
            const float ky = static_cast<float>(poll.Height) / static_cast<float>(Engine::Screen::DEFAULT_HEIGHT);
            for (PointerStep step : *_script) {
                step.X *= kx;
                step.Y *= ky;
                QueuePointerStep(step, _frameDelta);
            }
        }
        return poll;
    }
    void Present() override {
        _window->Present();
        if (!_queued || _done) return;
        ++_frames;
        // Tested after the count goes up, so the frame that takes the last step is included in the
        // number printed.
        if (Engine::ScriptedPointer::PendingFrames() == 0) {
            _done = true;
            std::printf("merge-racer: script played in %ld frames\n", _frames);
            std::fflush(stdout);
        }
    }
    void Audio() override { _window->Audio(); }
    void Pace() override { _window->Pace(); }

private:
    Engine::Window* _window;
    const std::vector<PointerStep>* _script;
    float _frameDelta;
    bool _queued = false;
    bool _done = false;
    long _frames = 0;
};

}  // namespace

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
    if (!window) {
        std::fprintf(stderr, "merge-racer: %s\n", error.c_str());
        app.Quit();
        return 1;
    }
    // Has to come before RunFrames, since the wanted frame may be the first.
    if (!options.Screenshot.empty()) window->ScreenshotAt(options.Screenshot, options.ScreenshotFrame);
    Engine::RunOptions run;
    run.Frames = options.Frames;
    if (screenshot) run.FixedDelta = 1.0f / 60.0f;
    // A wait in seconds becomes frames of a 60 Hz frame rate, as headless.
    ScriptedWindow backend(*window, options.Script, 1.0f / 60.0f);
    const long frames = Engine::RunFrames(app, backend, run);
    std::printf("merge-racer: ran %ld frames in the window\n", frames);
    if (screenshot) {
        if (!window->ScreenshotTaken()) {
            // main found the path writable before the start, so it is probed again in case that
            // changed during the run. If it is still writable, the window's own failure flag
            // decides; failing that, the run stopped early, for example closed at frame 40 when
            // frame 100 was asked for.
            const std::string why = ScreenshotUnwritable(options.Screenshot);
            std::fprintf(stderr, "merge-racer: no screenshot written to %s: %s\n", options.Screenshot.string().c_str(),
                         why.empty() ? (window->ScreenshotFailed() ? "the picture could not be written"
                                                                   : "the run ended before that frame")
                                     : why.c_str());
            return 1;
        }
        std::printf("merge-racer: screenshot of frame %ld written to %s\n", options.ScreenshotFrame,
                    options.Screenshot.string().c_str());
    }
    return 0;
}

#else

bool WindowAvailable() { return false; }

// main calls this without asking WindowAvailable first, so the message and the exit status 1 have
// to come from here.
int RunWindow(Engine::Application& app, const WindowRunOptions&) {
    std::fprintf(stderr, "merge-racer: this build has no window (SDL2 was not found); use --headless\n");
    app.Quit();
    return 1;
}

#endif

}  // namespace App
