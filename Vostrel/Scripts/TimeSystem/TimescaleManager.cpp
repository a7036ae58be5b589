#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::TimeSystem {
namespace {

constexpr const char* INVALID_SCALE = "Time scale must be a finite number of at least 0";

bool IsValidScale(float scale) { return std::isfinite(scale) && scale >= 0.0f; }

// Durations that are negative or not a number count as 0.
float Duration(float seconds) { return std::max(0.0f, seconds); }

// The scale that slow motion and freezes return to: the current one, but never below 1.
float ReturnScale() {
    float current = Engine::Time::Scale();
    return current >= 1.0f ? current : 1.0f;
}

// Tweens the scale on game time, every step through SetTimescale; the tween
// ends exactly on `to`, then runs `then`.
Engine::TweenHandle TweenScale(std::function<float()> from, float to, float duration, Engine::Ease ease,
                               std::function<void()> then = {}) {
    Engine::TweenHandle tween =
        Engine::Tweens::To(std::move(from), [](float value) { TimescaleManager::SetTimescale(value); }, to,
                           Duration(duration));
    tween.SetEase(ease).OnComplete([to, then = std::move(then)] {
        TimescaleManager::SetTimescale(to);
        if (then) then();
    });
    return tween;
}

}  // namespace

void TimescaleManager::SetTimescale(float newScale) {
    if (!IsValidScale(newScale)) {
        Engine::Log::Error(INVALID_SCALE);
        return;
    }
    Engine::Time::SetScale(newScale);
    Engine::Time::SetPhysicsStep(newScale * PHYSICS_STEP_PER_SCALE);
}

void TimescaleManager::ChangeTimescale(float targetTimescale, float transitionDurationInSeconds) {
    if (!IsValidScale(targetTimescale)) {
        Engine::Log::Error(INVALID_SCALE);
        return;
    }
    TweenScale([] { return Engine::Time::Scale(); }, targetTimescale, transitionDurationInSeconds,
               Engine::Ease::OutQuad);
}

void TimescaleManager::EnterSlowMotion(float targetTimescale, float transitionDurationInSeconds,
                                       float slowMotionDurationInSeconds) {
    if (std::isnan(targetTimescale) || std::isinf(targetTimescale)) {
        Engine::Log::Error(INVALID_SCALE);
        return;
    }
    const float back = ReturnScale();
    const float hold = Duration(slowMotionDurationInSeconds);
    const float speed = targetTimescale > 0.0f ? 1.0f / targetTimescale : 0.0f;
    if (!(targetTimescale > 0.0f) || !std::isfinite(speed)) {
        // Game time would stand (almost) still: a tween on it could never end.
        SetTimescale(0.0f);
        Engine::Tweens::DelayedCall(hold, [back] { SetTimescale(back); }, true);
        return;
    }
    const float transition = Duration(transitionDurationInSeconds);
    TweenScale([back] { return back; }, targetTimescale, transition, Engine::Ease::OutQuad,
               [back, targetTimescale, transition, hold, speed] {
                   Engine::Tweens::DelayedCall(
                       hold,
                       [back, targetTimescale, transition, speed] {
                           TweenScale([targetTimescale] { return targetTimescale; }, back, transition,
                                      Engine::Ease::InQuad)
                               .SetSpeed(speed);
                       },
                       true);
               });
}

void TimescaleManager::FrameFreeze(int frameCount) {
    const float back = ReturnScale();
    const float lastFrame = Engine::Time::RealDelta();
    SetTimescale(0.0f);
    const float delay = Duration(lastFrame * static_cast<float>(std::max(frameCount, 0)));
    Engine::Tweens::DelayedCall(delay, [back] { SetTimescale(back); }, true);
}

}  // namespace Vostrel::Scripts::TimeSystem
