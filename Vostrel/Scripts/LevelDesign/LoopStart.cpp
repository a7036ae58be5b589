/*
 * Picks a start delay, then runs the caller's function directly or through a delayed tween call.
 */
#include "Vostrel/Scripts/LevelDesign/LoopStart.h"

#include "Engine/Core/Component.h"
#include "Engine/Core/Random.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::LevelDesign {

void StartLoopAfterDelay(Engine::Component& owner, bool random, float minDelay, float maxDelay,
                         std::function<void()> activate) {
    const float delay = random ? Engine::Random::Range(minDelay, maxDelay) : 0.0f;
    // Negated so that a delay that is not a number starts at once too.
    if (!(delay > 0.0f)) {
        activate();
        return;
    }
    Engine::Tweens::DelayedCall(delay, std::move(activate), false).BindTo(&owner);
}

}  // namespace Vostrel::Scripts::LevelDesign
