/*
 * Turns each tween request into a TweenTarget and a checked duration and hands both to the current
 * TweenManager, whose handle goes back to the caller. Getter and setter tweens pass through Value
 * and transform tweens through OnTransform, while sequences and delayed calls go to the manager
 * directly. Creating anything without a running application logs an error and returns a default
 * handle. A missing getter, setter or callback also gives a default handle, whereas a bad duration
 * or delay is logged and replaced by 0.
 */
#include "Engine/Tween/Tweens.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/TweenManager.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine::Tweens {
namespace {

constexpr const char* NO_APP_TEXT = "The tween layer needs a running application.";
constexpr const char* DURATION_TEXT = "Tween duration must be zero or more; using 0.";
constexpr const char* ACCESS_TEXT = "A value tween needs a getter and a setter.";
constexpr const char* CALL_TEXT = "A delayed call needs a callback.";
constexpr const char* CALL_DELAY_TEXT = "Delayed call delay must be zero or more; using 0.";

// Logs the error itself, so a caller only has to return a default handle on false. Creating
// functions ask it before they reach TweenManager::Current().
bool HasApp() {
    if (Application::HasCurrent()) return true;
    Log::Error(NO_APP_TEXT);
    return false;
}

float CheckedDuration(float duration) {
    // The negated comparison catches NaN along with negative values, since NaN >= 0 is false: -2
    // and NaN both become 0, while 0.5 passes unchanged.
    if (!(duration >= 0.0f)) {
        Log::Error(DURATION_TEXT);
        return 0.0f;
    }
    return duration;
}

// Shared path of the getter and setter overloads. `make` builds the typed target and runs only
// after both checks, so an empty std::function never ends up inside a target. There is no
// transform to tie the tween to, hence the nullptr where OnTransform passes &t.
template <class G, class S, class Make>
TweenHandle Value(G&& get, S&& set, float duration, Make&& make) {
    if (!HasApp()) return {};
    if (!get || !set) {
        Log::Error(ACCESS_TEXT);
        return {};
    }
    return TweenManager::Current().CreateValue(make(std::forward<G>(get), std::forward<S>(set)),
                                               CheckedDuration(duration), nullptr);
}

// Owns the target and moves it on to the manager; without an application the target is simply
// destroyed with the parameter. Passing &t ties the tween to its transform, which KillTarget
// relies on to find it.
TweenHandle OnTransform(Transform& t, std::unique_ptr<TweenTarget> target, float duration) {
    if (!HasApp()) return {};
    return TweenManager::Current().CreateValue(std::move(target), CheckedDuration(duration), &t);
}

}  // namespace

// As in the other value overloads, `end` is captured by value and both functions are moved all the
// way into the target, so their captured state is not copied on the way.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end, float duration) {
    return Value(std::move(get), std::move(set), duration,
                 [end](auto g, auto s) { return TweenTargets::Float(std::move(g), std::move(s), end); });
}

TweenHandle To(std::function<int()> get, std::function<void(int)> set, int end, float duration) {
    return Value(std::move(get), std::move(set), duration,
                 [end](auto g, auto s) { return TweenTargets::Int(std::move(g), std::move(s), end); });
}

TweenHandle To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration) {
    return Value(std::move(get), std::move(set), duration,
                 [end](auto g, auto s) { return TweenTargets::Vec2(std::move(g), std::move(s), end); });
}

TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration) {
    return Value(std::move(get), std::move(set), duration,
                 [end](auto g, auto s) { return TweenTargets::Vec3(std::move(g), std::move(s), end); });
}

TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration) {
    return Value(std::move(get), std::move(set), duration,
                 [end](auto g, auto s) { return TweenTargets::Colour(std::move(g), std::move(s), end); });
}

TweenHandle Move(Transform& t, Vector3 end, float duration) {
    return OnTransform(t, TweenTargets::Move(t, TweenTargets::MoveSpace::World, end), duration);
}

TweenHandle MoveLocal(Transform& t, Vector3 end, float duration) {
    return OnTransform(t, TweenTargets::Move(t, TweenTargets::MoveSpace::Local, end), duration);
}

// The single-axis moves carry the end value in the x component whatever the axis, and MoveSpace
// says which axis it is for: MoveY to 5 passes {5, 0, 0} with WorldY.
TweenHandle MoveX(Transform& t, float end, float duration) {
    return OnTransform(t, TweenTargets::Move(t, TweenTargets::MoveSpace::WorldX, {end, 0, 0}), duration);
}

TweenHandle MoveY(Transform& t, float end, float duration) {
    return OnTransform(t, TweenTargets::Move(t, TweenTargets::MoveSpace::WorldY, {end, 0, 0}), duration);
}

TweenHandle MoveZ(Transform& t, float end, float duration) {
    return OnTransform(t, TweenTargets::Move(t, TweenTargets::MoveSpace::WorldZ, {end, 0, 0}), duration);
}

TweenHandle Rotate(Transform& t, Vector3 eulerEnd, float duration) {
    return OnTransform(t, TweenTargets::EulerRotation(t, true, eulerEnd), duration);
}

TweenHandle RotateLocal(Transform& t, Vector3 eulerEnd, float duration) {
    return OnTransform(t, TweenTargets::EulerRotation(t, false, eulerEnd), duration);
}

// Normalized before the target is built, so an end scaled by 2 gives the same rotation as its unit
// form.
TweenHandle RotateTo(Transform& t, Quaternion end, float duration) {
    return OnTransform(t, TweenTargets::Rotation(t, Quaternion::Normalize(end)), duration);
}

TweenHandle Scale(Transform& t, Vector3 end, float duration) {
    return OnTransform(t, TweenTargets::LocalScale(t, end), duration);
}

TweenHandle Scale(Transform& t, float end, float duration) { return Scale(t, Vector3{end, end, end}, duration); }

TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OnTransform(t, TweenTargets::Punch(t, TweenTargets::PunchKind::Scale, punch, vibrato, elasticity), duration);
}

TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OnTransform(t, TweenTargets::Punch(t, TweenTargets::PunchKind::Position, punch, vibrato, elasticity),
                       duration);
}

TweenHandle PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato, float elasticity) {
    return OnTransform(t, TweenTargets::Punch(t, TweenTargets::PunchKind::Rotation, punch, vibrato, elasticity),
                       duration);
}

SequenceHandle Sequence() {
    if (!HasApp()) return {};
    return TweenManager::Current().CreateSequence();
}

TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale) {
    if (!HasApp()) return {};
    if (!callback) {
        Log::Error(CALL_TEXT);
        return {};
    }
    // Unlike a missing callback, a bad delay does not stop the call: -1 or NaN is logged and
    // becomes 0.
    if (!(delay >= 0.0f)) {
        Log::Error(CALL_DELAY_TEXT);
        delay = 0.0f;
    }
    return TweenManager::Current().CreateCall(delay, std::move(callback), ignoreTimeScale);
}

int KillTarget(const EngineObject& target, bool complete) { return TweenManager::Current().KillTarget(target, complete); }

void KillAll(bool complete) { TweenManager::Current().KillAll(complete); }

void SetDefaultEase(Ease e) {
    // CheckedEase has to come first, because its result may be Unset; that is then swapped for
    // OutQuad, so the manager is not handed Unset from here.
    e = CheckedEase(e);
    TweenManager::Current().SetDefaultEase(e == Ease::Unset ? Ease::OutQuad : e);
}

Ease DefaultEase() { return TweenManager::Current().DefaultEase(); }

int ActiveCount() { return TweenManager::Current().ActiveCount(); }

}  // namespace Engine::Tweens
