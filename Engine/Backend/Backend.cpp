/*
 * Runs the game loop over a front end. Each round of RunFrames polls the backend, passes the
 * result through ApplyPoll so that the frame sees fresh input, runs the frame, then presents it,
 * plays sound and waits. FitWindowSize stands apart and only does arithmetic on sizes.
 */
#include "Engine/Backend/Backend.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Input/Screen.h"

namespace Engine {

WindowSize FitWindowSize(WindowSize wanted, WindowSize area) {
    const int w = std::max(1, wanted.Width), h = std::max(1, wanted.Height);
    if (area.Width <= 0 || area.Height <= 0 || (w <= area.Width && h <= area.Height)) return {w, h};
    // The tighter side sets the scale: 2000 x 1000 in an area of 1000 x 800 gives k = 0.5, so 1000
    // x 500.
    const double k = std::min(static_cast<double>(area.Width) / w, static_cast<double>(area.Height) / h);
    return {std::max(1, static_cast<int>(std::floor(w * k))), std::max(1, static_cast<int>(std::floor(h * k)))};
}

bool ApplyPoll(Application& app, const BackendPoll& poll) {
    // A poll without a positive size keeps the last screen size.
    if (poll.Width > 0 && poll.Height > 0 && (poll.Width != Screen::Width() || poll.Height != Screen::Height())) {
        Screen::SetSize(poll.Width, poll.Height);  // the UI lays out again at its next query
    }
    for (const PointerEvent& e : poll.Pointer) Input::PushEvent(e);
    if (poll.FocusChanged) app.SetFocus(poll.HasFocus);
    return poll.QuitRequested;
}

long RunFrames(Application& app, Backend& backend, const RunOptions& options) {
    using Clock = std::chrono::steady_clock;
    long frames = 0;
    Clock::time_point last = Clock::now();
    while (options.Frames < 0 || frames < options.Frames) {
        if (ApplyPoll(app, backend.Poll())) break;
        float delta = options.FixedDelta;
        if (delta <= 0) {
            const Clock::time_point now = Clock::now();
            delta = std::chrono::duration<float>(now - last).count();
            // Taken before the cap, so time beyond 0.1 s is dropped and not made up in later
            // frames.
            last = now;
            if (delta > 0.1f) delta = 0.1f;  // a stall is not a leap in the game
            if (delta <= 0) delta = 1.0f / 60.0f;
        }
        app.Frame(delta);
        backend.Present();
        backend.Audio();
        ++frames;
        // The application has already quit by itself here, so the Quit below is left for a
        // backend's request or a used-up frame count.
        if (app.IsQuitting()) return frames;
        backend.Pace();
    }
    app.Quit();
    return frames;
}

}  // namespace Engine
