#pragma once

namespace Engine::DisplayConnection {

// Under X11 the display library ends the process when its connection to the
// display server breaks (the server goes away, or the window's client is
// killed), from inside whatever call of the window noticed it. WatchForLoss
// lets the game save first: the running application quits as at a window
// close (its quit handlers save what the game holds), the error "Window: the
// connection to the display was lost; the game was saved before it ends" is
// logged and the process ends with status 1, as the library would have ended it.
// A request the display refuses (one on the window after another client
// destroyed it) ends the process through the handler that was there before:
// the application quits first, and "Window: the display refused a request
// (the window may be gone); the game was saved" is logged.
// Returns false, and watches nothing, under another video driver or when the
// X library cannot be reached.
bool WatchForLoss();

}  // namespace Engine::DisplayConnection
