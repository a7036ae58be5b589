/*
 * Reports the same fixed size on each poll, without events.
 */
#include "Engine/Backend/Headless.h"

namespace Engine {

BackendPoll Headless::Poll() {
    BackendPoll poll;
    poll.Width = _width;
    poll.Height = _height;
    return poll;
}

}  // namespace Engine
