/*
 * Turns calls on a weak handle into changes of the slot that the tween manager holds for it. A
 * setter looks the slot up anew, does nothing when the lookup fails, checks its argument and
 * returns the handle itself for chaining. The values written here are read later, when the manager
 * starts or steps the tween, so some settings lose their effect or are refused once it has started
 * or joined a sequence. Building a sequence is passed on to the manager whole.
 */
#include "Engine/Tween/TweenHandle.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Tween/TweenManager.h"

namespace Engine {
namespace {

constexpr const char* OVERSHOOT_TEXT = "Ease overshoot must be a finite number; using 1.70158.";
constexpr const char* DELAY_TEXT = "Tween delay must be zero or more; using 0.";
constexpr const char* LOOPS_TEXT = "Tween loop count must be -1 (endless) or at least 1; using 1.";
constexpr const char* SPEED_TEXT = "Tween speed must be zero or more; keeping the previous speed.";
constexpr const char* SEQUENCE_EASE_TEXT = "A sequence's own time runs linearly; its ease is not used.";
constexpr const char* NESTED_TIMING_TEXT = "A tween inside a sequence keeps the timing it had when it was added.";
constexpr const char* NESTED_KILL_TEXT = "A tween inside a sequence is killed with its sequence.";

// An empty function becomes a null pointer, which Fire skips, so setting an empty callback clears
// it. Sharing the function lets Fire hold on to it while it runs, even if the callback replaces
// itself.
std::shared_ptr<const std::function<void()>> Wrap(std::function<void()> fn) {
    if (!fn) return nullptr;
    return std::make_shared<const std::function<void()>>(std::move(fn));
}

}  // namespace

TweenHandle& TweenHandle::SetEase(Ease e) { return SetEase(e, DEFAULT_OVERSHOOT); }

TweenHandle& TweenHandle::SetEase(Ease e, float overshoot) {
    TweenManager& m = TweenManager::Current();
    TweenManager::Slot* s = m.Find(*this);
    if (!s) return *this;
    if (s->Type == TweenManager::Kind::Sequence) {
        Log::Warning(SEQUENCE_EASE_TEXT);
        return *this;
    }
    e = CheckedEase(e);
    // The slot must hold a resolved ease, since the update evaluates it without looking up the
    // default. Later changes of the default therefore do not reach this tween.
    if (e == Ease::Unset) e = m.DefaultEase() == Ease::Unset ? Ease::OutQuad : m.DefaultEase();
    if (!std::isfinite(overshoot)) {
        Log::Error(OVERSHOOT_TEXT);
        overshoot = DEFAULT_OVERSHOOT;
    }
    s->EaseType = e;
    s->Overshoot = overshoot;
    return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    TweenManager::Slot* s = TweenManager::Current().Find(*this);
    if (!s) return *this;
    // AddChild worked out the entry's length from the delay, duration and loops of that moment,
    // and the entries around it may be placed by that length. Changing the delay now would put the
    // tween out of step with its timeline.
    if (s->Parent != TweenManager::NONE) {
        Log::Warning(NESTED_TIMING_TEXT);
        return *this;
    }
    // The negated comparison rejects NaN as well as negative numbers.
    if (!(seconds >= 0.0f)) {
        Log::Error(DELAY_TEXT);
        seconds = 0.0f;
    }
    s->Delay = seconds;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    TweenManager::Slot* s = TweenManager::Current().Find(*this);
    if (!s) return *this;
    if (s->Parent != TweenManager::NONE) {
        Log::Warning(NESTED_TIMING_TEXT);
        return *this;
    }
    if (count < -1) {
        Log::Error(LOOPS_TEXT);
        count = 1;
    }
    if (count == 0) count = 1;
    // Takes effect on a playing tween too. If 4 loops are done and the count becomes 2, the tween
    // finishes at the end of its current loop, because the check is LoopsDone >= Loops.
    s->Loops = count;
    s->Loop = type == LoopType::Yoyo ? LoopType::Yoyo : LoopType::Restart;
    return *this;
}

TweenHandle& TweenHandle::SetIgnoreTimeScale(bool realTime) {
    if (TweenManager::Slot* s = TweenManager::Current().Find(*this)) s->RealTime = realTime;
    return *this;
}

TweenHandle& TweenHandle::SetSpeed(float multiplier) {
    TweenManager::Slot* s = TweenManager::Current().Find(*this);
    if (!s) return *this;
    // 0 is accepted and makes each step add no time; negative, NaN and infinite values leave the
    // old speed in place.
    if (!(multiplier >= 0.0f) || !std::isfinite(multiplier)) {
        Log::Error(SPEED_TEXT);
        return *this;
    }
    s->Speed = multiplier;
    return *this;
}

TweenHandle& TweenHandle::SetRelative(bool relative) {
    TweenManager::Slot* s = TweenManager::Current().Find(*this);
    // Relative is handed to the target once, at the start, so a later change could have no effect.
    if (s && !s->Started) s->Relative = relative;
    return *this;
}

TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    TweenManager::Slot* s = TweenManager::Current().Find(*this);
    // The speed is turned into a duration once, when the tween starts, and only value tweens have
    // a distance to divide.
    if (!s || s->Started || s->Type != TweenManager::Kind::Value) return *this;
    if (s->Parent != TweenManager::NONE) {
        Log::Warning(NESTED_TIMING_TEXT);
        return *this;
    }
    s->SpeedBased = speedBased;
    return *this;
}

TweenHandle& TweenHandle::BindTo(const EngineObject* owner) {
    if (TweenManager::Slot* s = TweenManager::Current().Find(*this)) {
        // Keeps the owner's slot index and generation instead of a pointer, so its destruction can
        // be noticed later. A null owner removes the binding.
        s->Owner = owner ? TweenManager::ObjectRef{owner->SlotIndex(), owner->SlotGeneration()} : TweenManager::ObjectRef{};
    }
    return *this;
}

TweenHandle& TweenHandle::OnStart(std::function<void()> callback) {
    TweenManager& m = TweenManager::Current();
    if (TweenManager::Slot* s = m.Find(*this)) m.EventsOf(*s).Start = Wrap(std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    TweenManager& m = TweenManager::Current();
    // EventsOf creates the callback block on first use. A slot that has one leaves the short path
    // of TweenManager::Update and goes through Advance, which fires the callbacks.
    if (TweenManager::Slot* s = m.Find(*this)) m.EventsOf(*s).Update = Wrap(std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::OnStepComplete(std::function<void()> callback) {
    TweenManager& m = TweenManager::Current();
    if (TweenManager::Slot* s = m.Find(*this)) m.EventsOf(*s).StepComplete = Wrap(std::move(callback));
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    TweenManager& m = TweenManager::Current();
    if (TweenManager::Slot* s = m.Find(*this)) m.EventsOf(*s).Complete = Wrap(std::move(callback));
    return *this;
}

void TweenHandle::Kill(bool complete) {
    TweenManager& m = TweenManager::Current();
    TweenManager::Slot* s = m.Find(*this);
    if (!s) return;
    if (s->Parent != TweenManager::NONE) {
        Log::Warning(NESTED_KILL_TEXT);
        return;
    }
    if (complete) {
        m.Complete(_index);
    } else {
        m.MarkDead(_index);
    }
}

// Asking can end the tween: Find marks a top-level tween dead when its target or owner is gone.
bool TweenHandle::IsActive() const { return TweenManager::Current().Find(*this) != nullptr; }

float TweenHandle::Elapsed() const {
    const TweenManager::Slot* s = TweenManager::Current().Find(*this);
    if (!s || !s->Playing) return 0.0f;
    return static_cast<float>(std::min(s->LoopTime, s->Duration));
}

float TweenHandle::Duration() const {
    const TweenManager::Slot* s = TweenManager::Current().Find(*this);
    // Until a speed-based tween starts, its Duration field still holds units per second, not
    // seconds.
    if (!s || (s->SpeedBased && !s->Started)) return 0.0f;
    return static_cast<float>(s->Duration);
}

float TweenHandle::SpeedMultiplier() const {
    const TweenManager::Slot* s = TweenManager::Current().Find(*this);
    return s ? s->Speed : 0.0f;
}

// ------------------------------------------------------------------ sequences

SequenceHandle& SequenceHandle::Append(TweenHandle t) {
    // The time argument is read for Insert only; Append takes the current end of the timeline and
    // Join the last added tween's start.
    TweenManager::Current().AddChild(*this, TweenManager::Place::Append, 0.0f, t);
    return *this;
}

SequenceHandle& SequenceHandle::Join(TweenHandle t) {
    TweenManager::Current().AddChild(*this, TweenManager::Place::Join, 0.0f, t);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atTime, TweenHandle t) {
    TweenManager::Current().AddChild(*this, TweenManager::Place::Insert, atTime, t);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    TweenManager::Current().AddInterval(*this, false, seconds);
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    TweenManager::Current().AddInterval(*this, true, seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    // The flag selects appending, so the time of 0 is ignored.
    TweenManager::Current().AddCallback(*this, true, 0.0f, std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atTime, std::function<void()> callback) {
    TweenManager::Current().AddCallback(*this, false, atTime, std::move(callback));
    return *this;
}

}  // namespace Engine
