/*
 * Keeps the screen size in AppStatic state, starting from the defaults until SetSize replaces it.
 */
#include "Engine/Input/Screen.h"

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"

namespace Engine {

int Screen::Width() { return AppStatic<State>().Width; }

int Screen::Height() { return AppStatic<State>().Height; }

void Screen::SetSize(int width, int height) {
    // Both values are checked before either is stored; zero passes.
    if (width < 0 || height < 0) {
        Log::Error("Screen size cannot be negative");
        return;
    }
    State& s = AppStatic<State>();
    s.Width = width;
    s.Height = height;
}

}  // namespace Engine
