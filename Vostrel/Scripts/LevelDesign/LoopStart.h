#pragma once
#include <functional>

namespace Engine {
class Component;
}

namespace Vostrel::Scripts::LevelDesign {

// The start delay of the looping movers: a uniform draw between `minDelay`
// and `maxDelay` (both included) when `random` is set, else none. `activate`
// runs at once for no delay, else after that many seconds of game time; the
// wait dies with `owner`.
void StartLoopAfterDelay(Engine::Component& owner, bool random, float minDelay, float maxDelay,
                         std::function<void()> activate);

}  // namespace Vostrel::Scripts::LevelDesign
