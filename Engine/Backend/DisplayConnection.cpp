#include "Engine/Backend/DisplayConnection.h"

#include <dlfcn.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

namespace Engine::DisplayConnection {
namespace {

// The X library's handler of a broken connection and the call that sets it
// (the display pointer is opaque here: its type is never needed).
using IoErrorHandler = int (*)(void* display);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler handler);
using ErrorHandler = int (*)(void* display, void* event);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler handler);

ErrorHandler s_previousErrorHandler = nullptr;

template <class F>
F Find(void* library, const char* name) {
    void* symbol = ::dlsym(library, name);
    F f = nullptr;
    static_assert(sizeof(f) == sizeof(symbol));
    std::memcpy(&f, &symbol, sizeof(f));
    return f;
}

// Runs inside the X call that found the connection gone: nothing here may
// talk to the display again. Returning would let the library end the process
// at once, so the handler ends it itself once the game is saved.
int ConnectionLost(void*) {
    if (Application::HasCurrent()) Application::Current().Quit();
    Log::Error("Window: the connection to the display was lost; the game was saved before it ends");
    std::fflush(nullptr);
    std::_Exit(1);
}

// A request the display refused, such as one on a window another client
// destroyed. The handler that was there before ends the process (the window's
// library hands such errors on to the X library's own handler, which exits),
// so the game is saved before it is asked.
int RequestRefused(void* display, void* event) {
    if (Application::HasCurrent() && !Application::Current().IsQuitting()) {
        Application::Current().Quit();
        Log::Error("Window: the display refused a request (the window may be gone); the game was saved");
        std::fflush(nullptr);
    }
    return s_previousErrorHandler ? s_previousErrorHandler(display, event) : 0;
}

}  // namespace

bool WatchForLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return false;
    // The window's library has loaded the X library already; this only finds it.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    const auto setIo = Find<SetIoErrorHandler>(x11, "XSetIOErrorHandler");
    const auto set = Find<SetErrorHandler>(x11, "XSetErrorHandler");
    if (setIo) setIo(&ConnectionLost);
    if (set) {
        const ErrorHandler previous = set(&RequestRefused);
        if (previous != &RequestRefused) s_previousErrorHandler = previous;
    }
    ::dlclose(x11);  // drops only the reference this lookup took
    return setIo != nullptr;
}

}  // namespace Engine::DisplayConnection
