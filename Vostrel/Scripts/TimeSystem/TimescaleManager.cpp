#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <vector>

#include "Engine/Core/AppStatic.h"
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

// The tweens and delayed calls of the changes, slow motions and freezes that
// may still write the scale. A direct SetTimescale ends them all.
struct RunningChanges {
    std::vector<Engine::TweenHandle> Handles;
};

Engine::TweenHandle Track(Engine::TweenHandle handle) {
    std::vector<Engine::TweenHandle>& running = Engine::AppStatic<RunningChanges>().Handles;
    std::erase_if(running, [](const Engine::TweenHandle& h) { return !h.IsActive(); });
    running.push_back(handle);
    return handle;
}

// Writes the scale and the step without ending anything that runs.
void Apply(float scale) {
    Engine::Time::SetScale(scale);
    Engine::Time::SetPhysicsStep(scale * TimescaleManager::PHYSICS_STEP_PER_SCALE);
}

// Tweens the scale on game time, every step writing scale and step; the tween
// ends exactly on `to`, then runs `then`.
Engine::TweenHandle TweenScale(std::function<float()> from, float to, float duration, Engine::Ease ease,
                               std::function<void()> then = {}) {
    Engine::TweenHandle tween = Engine::Tweens::To(std::move(from), [](float value) { Apply(value); }, to,
                                                   Duration(duration));
    tween.SetEase(ease).OnComplete([to, then = std::move(then)] {
        Apply(to);
        if (then) then();
    });
    return Track(tween);
}

// Sets `scale` after `delay` seconds of real time.
void ApplyLater(float delay, float scale) {
    Track(Engine::Tweens::DelayedCall(delay, [scale] { Apply(scale); }, true));
}

}  // namespace

void TimescaleManager::SetTimescale(float newScale) {
    if (!IsValidScale(newScale)) {
        Engine::Log::Error(INVALID_SCALE);
        return;
    }
    // The scale set here stays: nothing that was running may overwrite it later.
    std::vector<Engine::TweenHandle> running = std::move(Engine::AppStatic<RunningChanges>().Handles);
    Engine::AppStatic<RunningChanges>().Handles.clear();
    for (Engine::TweenHandle& h : running) h.Kill();
    Apply(newScale);
}

void TimescaleManager::ChangeTimescale(float targetTimescale, float transitionDurationInSeconds) {
    if (!IsValidScale(targetTimescale)) {
        Engine::Log::Error(INVALID_SCALE);
        return;
    }
    Engine::TweenHandle tween = TweenScale([] { return Engine::Time::Scale(); }, targetTimescale,
                                           transitionDurationInSeconds, Engine::Ease::OutQuad);
    // On game time a change from or to 0 could never end: at 0 game time
    // stands still, and on the way down it slows without bound. It runs on
    // real time instead and lands on its target after its duration.
    if (targetTimescale == 0.0f || Engine::Time::Scale() == 0.0f) tween.SetIgnoreTimeScale(true);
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
        Apply(0.0f);
        ApplyLater(hold, back);
        return;
    }
    const float transition = Duration(transitionDurationInSeconds);
    TweenScale([back] { return back; }, targetTimescale, transition, Engine::Ease::OutQuad,
               [back, targetTimescale, transition, hold, speed] {
                   Track(Engine::Tweens::DelayedCall(
                       hold,
                       [back, targetTimescale, transition, speed] {
                           TweenScale([targetTimescale] { return targetTimescale; }, back, transition,
                                      Engine::Ease::InQuad)
                               .SetSpeed(speed);
                       },
                       true));
               });
}

void TimescaleManager::FrameFreeze(int frameCount) {
    const float back = ReturnScale();
    const float lastFrame = Engine::Time::RealDelta();
    Apply(0.0f);
    const float delay = Duration(lastFrame * static_cast<float>(std::max(frameCount, 0)));
    ApplyLater(delay, back);
}

}  // namespace Vostrel::Scripts::TimeSystem
