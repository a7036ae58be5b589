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

// Runs inside the X call that found the connection gone: nothing here may
// talk to the display again. Returning would let the library end the process
// at once, so the handler ends it itself once the game is saved.
int ConnectionLost(void*) {
    if (Application::HasCurrent()) Application::Current().Quit();
    Log::Error("Window: the connection to the display was lost; the game was saved before it ends");
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

bool WatchForLoss() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return false;
    // The window's library has loaded the X library already; this only finds it.
    void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    void* symbol = ::dlsym(x11, "XSetIOErrorHandler");
    SetIoErrorHandler set = nullptr;
    static_assert(sizeof(set) == sizeof(symbol));
    std::memcpy(&set, &symbol, sizeof(set));
    if (set) set(&ConnectionLost);
    ::dlclose(x11);  // drops only the reference this lookup took
    return set != nullptr;
}

}  // namespace Engine::DisplayConnection
