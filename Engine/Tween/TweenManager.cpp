/*
 * Keeps tweens, sequences and delayed calls in reusable slots and steps them once per frame.
 * Update walks the top-level order and hands each slot to Advance, which spends the delay, runs
 * loops and renders; a sequence passes its share of time on to its children through Advance again.
 * Callbacks may kill, complete or create tweens at nearly any point, so the code checks Running
 * after them, new slots wait in _incoming during an update, and dead slots keep their contents
 * until Collect. Handles and sequence entries pair an index with a generation, which MarkDead
 * changes.
 */
#include "Engine/Tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Tween/EaseCurves.h"

namespace Engine {
namespace {

// Time comparisons allow a microsecond, so that frame deltas adding up to a
// duration (sixty frames of 1/60 s to one second) reach it.
constexpr double EPSILON = 1e-6;
// A very short loop cannot run more than this many loops in one step.
constexpr int MAX_LOOPS_PER_STEP = 1000;

constexpr const char* FRESH_ONLY_TEXT = "Only a fresh tween that is not in a sequence can be added to a sequence.";
constexpr const char* SEQUENCE_LOCKED_TEXT =
    "A sequence cannot be changed once it has started or been added to another sequence.";
constexpr const char* SEQUENCE_TIME_TEXT = "Sequence times must be zero or more; using 0.";
constexpr const char* SEQUENCE_CALLBACK_TEXT = "A sequence callback needs a function.";
constexpr const char* NESTED_ENDLESS_TEXT = "A tween with endless loops plays once inside a sequence.";
constexpr const char* NESTED_SPEED_TEXT = "A speed-based tween inside a sequence runs on its duration in seconds.";
constexpr const char* SPEED_BASED_TEXT = "A speed-based tween needs a speed above zero; it completes at once.";

// An exception must not escape into the update: it would leave _updating set, and later calls of
// Update would return at once.
template <class F>
void Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(e.what());
    } catch (...) {
        Log::Error("Unknown error");
    }
}

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// EaseValue without the call and the default-ease lookup (slots hold a resolved ease).
inline float Eased(Ease ease, float t, float overshoot) {
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return EaseCurves::Evaluate(ease, t, overshoot);
}

// Negative, NaN and infinite frame times count as no time, so they cannot spoil the accumulated
// positions.
double SafeDelta(float d) { return d > 0.0f && std::isfinite(d) ? static_cast<double>(d) : 0.0; }

}  // namespace

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;
TweenManager::TweenManager(TweenManager&&) noexcept = default;
TweenManager& TweenManager::operator=(TweenManager&&) noexcept = default;

// The first call made while an application exists adds the frame hook, and _hooked keeps it from
// being added twice, which would step the tweens more than once a frame.
TweenManager& TweenManager::Current() {
    TweenManager& m = AppStatic<TweenManager>();
    if (!m._hooked && Application::HasCurrent()) {
        m._hooked = true;
        Application::Current().AddFrameHook(FrameStage::Tweens, [](float gameDelta) {
            TweenManager::Current().Update(gameDelta, Time::RealDelta());
        });
    }
    return m;
}

// ------------------------------------------------------------------ slots

bool TweenManager::BindingsAlive(const Slot& s) {
    return (!s.Target.IsSet() || s.Target.Alive()) && (!s.Owner.IsSet() || s.Owner.Alive());
}

TweenManager::Slot* TweenManager::Find(const TweenHandle& h) {
    // The application generation is compared too, because index and generation alone could match a
    // slot of a later application.
    if (h._generation == 0 || h._app != ApplicationGeneration() || h._index >= _slotCount) return nullptr;
    Slot& s = At(h._index);
    if (s.Generation != h._generation || s.State != SlotState::Alive) return nullptr;
    if (!BindingsAlive(s)) {
        // Its target is gone: it dies now rather than at the next update.
        if (s.Parent == NONE) MarkDead(h._index);
        return nullptr;
    }
    return &s;
}

const TweenManager::Slot* TweenManager::Find(const TweenHandle& h) const {
    if (h._generation == 0 || h._app != ApplicationGeneration() || h._index >= _slotCount) return nullptr;
    const Slot& s = At(h._index);
    if (s.Generation != h._generation || s.State != SlotState::Alive || !BindingsAlive(s)) return nullptr;
    return &s;
}

TweenHandle TweenManager::MakeHandle(std::uint32_t index) const {
    return TweenHandle(index, At(index).Generation, ApplicationGeneration());
}

std::uint32_t TweenManager::Allocate(Kind kind) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        // The shifted count is the number of the chunk that the next slot falls in. Chunks are
        // allocated one by one and stay in place, so a Slot reference held by a running step
        // survives a callback that creates tweens.
        if ((_slotCount >> CHUNK_BITS) >= _chunks.size()) _chunks.push_back(std::make_unique<Chunk>());
        index = _slotCount++;
    }
    Slot& s = At(index);
    // The generation outlives the reset, so that handles to the slot's previous tween still fail
    // to match.
    const std::uint32_t generation = s.Generation;
    s = Slot{};
    s.Generation = generation;
    s.State = SlotState::Alive;
    s.Type = kind;
    // The default ease is resolved at creation, so changing the default later affects new tweens
    // only. Sequences and calls get Linear.
    s.EaseType = kind == Kind::Value ? (_defaultEase == Ease::Unset ? Ease::OutQuad : _defaultEase) : Ease::Linear;
    (_updating ? _incoming : _order).push_back(index);
    return index;
}

TweenManager::Callbacks& TweenManager::EventsOf(Slot& s) {
    if (!s.Events) s.Events = std::make_unique<Callbacks>();
    return *s.Events;
}

void TweenManager::Fire(const Callback& cb) {
    if (!cb) return;
    // Keep the function alive even if the callback replaces itself.
    Callback keep = cb;
    Guarded([&] { (*keep)(); });
}

bool TweenManager::ChildAlive(const SequenceEntry& e) const {
    if (e.Child == NONE) return false;
    const Slot& c = At(e.Child);
    // The generation tells the child apart from a later tween that has reused its slot.
    return c.Generation == e.ChildGeneration && c.State == SlotState::Alive;
}

// ------------------------------------------------------------------ creation

TweenHandle TweenManager::CreateValue(std::unique_ptr<TweenTarget> target, float duration,
                                      const EngineObject* targetObject) {
    const std::uint32_t index = Allocate(Kind::Value);
    Slot& s = At(index);
    s.Value = std::move(target);
    s.Duration = duration;
    // The target is remembered by slot index and generation, so its destruction ends the tween
    // instead of leaving a dangling pointer.
    if (targetObject) s.Target = {targetObject->SlotIndex(), targetObject->SlotGeneration()};
    return MakeHandle(index);
}

SequenceHandle TweenManager::CreateSequence() {
    const std::uint32_t index = Allocate(Kind::Sequence);
    At(index).Seq = std::make_unique<SequenceData>();
    return SequenceHandle(MakeHandle(index));
}

TweenHandle TweenManager::CreateCall(float delay, std::function<void()> callback, bool realTime) {
    const std::uint32_t index = Allocate(Kind::Call);
    Slot& s = At(index);
    // The delay is the length of one loop, and the function fires when a loop ends. With a delay
    // of 2 and SetLoops(3) it runs at 2, 4 and 6 seconds.
    s.Duration = delay;
    s.RealTime = realTime;
    EventsOf(s).Call = std::make_shared<const std::function<void()>>(std::move(callback));
    return MakeHandle(index);
}

// ------------------------------------------------------------------ update

void TweenManager::Update(float gameDelta, float realDelta) {
    // A callback that leads back into Update must not step the tweens a second time or collect
    // slots that are still in use further up the stack.
    if (_updating) return;
    _updating = true;
    const double game = SafeDelta(gameDelta);
    const double real = SafeDelta(realDelta);
    const std::size_t n = _order.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t index = _order[i];
        Slot& s = At(index);
        // _order is cleaned only after the walk, so it can still list tweens that have died or
        // joined a sequence since. Nested ones must be skipped, as their sequence steps them.
        if (s.State != SlotState::Alive || s.Parent != NONE) continue;
        const double dt = (s.RealTime ? real : game) * static_cast<double>(s.Speed);
        // The common step: a playing value tween, unbound, without callbacks,
        // staying inside its loop.
        if (s.Type == Kind::Value && s.Playing && !s.Events && !s.Target.IsSet() && !s.Owner.IsSet() && s.Value) {
            const double pos = s.LoopTime + dt;
            // Uses the same tolerance as Advance, so a step that reaches the loop's end is left to
            // it, with LoopTime untouched.
            if (pos < s.Duration - EPSILON) {
                s.LoopTime = pos;
                float t = static_cast<float>(pos / s.Duration);
                if (s.Loop == LoopType::Yoyo && (s.LoopsDone & 1) != 0) t = 1.0f - t;
                const float e = Eased(s.EaseType, t, s.Overshoot);
                try {
                    s.Value->Apply(e);
                } catch (const std::exception& ex) {
                    Log::Error(ex.what());
                } catch (...) {
                    Log::Error("Unknown error");
                }
                continue;
            }
        }
        Advance(index, dt);
    }
    _updating = false;
    // Compact takes dead indices out of _order before Collect offers them for reuse. An index
    // still listed there when Allocate adds it again would be stepped twice per frame.
    Compact();
    Collect();
}

namespace {

// Marks a slot as being stepped for the length of a scope.
class SteppingScope {
public:
    explicit SteppingScope(bool& flag) : _flag(flag) { _flag = true; }
    ~SteppingScope() { _flag = false; }
    SteppingScope(const SteppingScope&) = delete;
    SteppingScope& operator=(const SteppingScope&) = delete;

private:
    bool& _flag;
};

}  // namespace

// Steps one tween by dt seconds and returns true only when it has finished in this step, which
// PlaySequence uses to close the entry. After a callback or a render it checks Running and gives
// up if the tween has ended meanwhile. The references stay usable even then, because slots are
// recycled only by Collect, at the end of Update.
bool TweenManager::Advance(std::uint32_t index, double dt) {
    Slot& s = At(index);
    if (s.Stepping) return false;  // a callback of this very tween led back here
    SteppingScope stepping(s.Stepping);
    const std::uint32_t generation = s.Generation;
    if (!BindingsAlive(s)) {
        MarkDead(index);  // silently: no callbacks
        return false;
    }
    if (!s.Playing) {
        s.DelayElapsed += dt;
        if (s.DelayElapsed < s.Delay - EPSILON) return false;
        // Time left over from the delay goes into the tween. With a delay of 0.5, 0.49 already
        // waited and a step of 0.03, the first 0.02 seconds are played at once.
        dt = std::max(0.0, s.DelayElapsed - s.Delay);
        s.Playing = true;
        // Playing is cleared for each new loop of an enclosing sequence but Started is not, so the
        // start work and OnStart happen once.
        if (!s.Started) {
            StartNow(index);
            if (!Running(s, generation)) return false;
        }
    }
    double pos = s.LoopTime + dt;
    int loopsThisStep = 0;
    // Each pass completes one loop. With Duration 1, LoopTime 0.9 and dt 0.3, pos is 1.2: the end
    // is rendered, a loop is counted, and the remaining 0.2 is rendered below.
    while (pos >= s.Duration - EPSILON) {
        // Must come before LoopsDone and LoopTime change: the count's parity gives the yoyo
        // direction, and a sequence plays from LoopTime up to the given position.
        RenderTo(index, s.Duration);
        if (!Running(s, generation)) return false;
        s.LoopTime = s.Duration;
        ++s.LoopsDone;
        if (s.Loops >= 0 && s.LoopsDone >= s.Loops) return Finish(index);
        if (s.Events) {
            Fire(s.Events->Call);
            if (!Running(s, generation)) return false;
            Fire(s.Events->StepComplete);
            if (!Running(s, generation)) return false;
        }
        pos = std::max(0.0, pos - s.Duration);
        s.LoopTime = 0;
        // Runs after the count went up, because BeginLoop reads the direction of the coming loop
        // from it.
        BeginLoop(index);
        if (!Running(s, generation)) return false;
        // Without this exit pos would stay at or above a Duration of 0 until the loop cap, and
        // fmod by 0 gives NaN.
        if (s.Duration <= EPSILON) {
            // A loop without length runs once per step and shows its end.
            if (s.Events) Fire(s.Events->Update);
            return false;
        }
        if (++loopsThisStep >= MAX_LOOPS_PER_STEP) {
            // Whole loops beyond the cap are dropped uncounted. A 0.001 second loop stepped by 5
            // seconds runs 1000 times, and the remaining 4 seconds shrink to less than one loop.
            pos = std::fmod(pos, s.Duration);
            break;
        }
    }
    RenderTo(index, pos);
    if (!Running(s, generation)) return false;
    s.LoopTime = pos;
    if (s.Events) Fire(s.Events->Update);
    return false;
}

void TweenManager::StartNow(std::uint32_t index) {
    Slot& s = At(index);
    const std::uint32_t generation = s.Generation;
    s.Started = true;
    if (s.Type == Kind::Value && s.Value) {
        // Begin comes first, since Distance is asked for right after it and OnStart should find
        // the tween set up.
        Guarded([&] { s.Value->Begin(s.Relative); });
        if (!Running(s, generation)) return;
        if (s.SpeedBased) {
            const float distance = s.Value->Distance();
            if (distance >= 0.0f) {
                const double speed = s.Duration;
                if (!(speed > 0.0) || !std::isfinite(speed)) {
                    Log::Error(SPEED_BASED_TEXT);
                    s.Duration = 0;
                } else {
                    // Duration held units per second until now: 300 units at 100 per second become
                    // 3 seconds. A negative distance skips this, and the number is then used as
                    // seconds.
                    s.Duration = static_cast<double>(distance) / speed;
                }
            }
        }
    }
    if (s.Events) Fire(s.Events->Start);
}

void TweenManager::RenderTo(std::uint32_t index, double pos) {
    Slot& s = At(index);
    switch (s.Type) {
        case Kind::Value:
            ApplyProgress(s, pos, s.Loop == LoopType::Yoyo && (s.LoopsDone & 1) != 0);
            break;
        case Kind::Sequence:
            PlaySequence(index, s.LoopTime, pos);
            break;
        case Kind::Call:
            // A call has nothing to show; Advance and Finish fire its function.
            break;
    }
}

void TweenManager::ApplyProgress(Slot& s, double pos, bool backward) {
    if (!s.Value) return;
    // Starting from 1 covers a tween without length and a position within the tolerance of the
    // end, so the end value is exact.
    float t = 1.0f;
    if (s.Duration > EPSILON && pos < s.Duration - EPSILON) {
        t = static_cast<float>(Clamp(pos / s.Duration, 0.0, 1.0));
    }
    // Turning t around before easing makes the way back retrace the same path: a quarter into a
    // backward InQuad gives 0.75 squared, 0.5625.
    if (backward) t = 1.0f - t;
    const float e = Eased(s.EaseType, t, s.Overshoot);
    Guarded([&] { s.Value->Apply(e); });
}

// Plays the stretch between two positions of the current loop. Forward, children are advanced and
// callbacks fire. Backward, children are only placed by Seek, so neither their callbacks nor the
// sequence's callback entries run.
void TweenManager::PlaySequence(std::uint32_t index, double from, double to) {
    Slot& s = At(index);
    const std::uint32_t generation = s.Generation;
    SequenceData& q = *s.Seq;
    const bool backward = s.Loop == LoopType::Yoyo && (s.LoopsDone & 1) != 0;
    if (!backward) {
        // Entries cannot be added once the sequence plays, so references hold.
        for (std::size_t i = 0; i < q.Entries.size(); ++i) {
            SequenceEntry& e = q.Entries[i];
            if (e.Done || to < e.Start - EPSILON) continue;
            if (e.Child == NONE) {
                // Set before the call, so that a callback completing its own sequence, which
                // replays the rest of the loop, does not fire this entry again.
                e.Done = true;
                Fire(e.Call);
            } else if (!ChildAlive(e)) {
                e.Done = true;
            } else {
                // The child gets only the part of the stretch that overlaps its entry. For a start
                // of 1, a length of 2 and a stretch from 0.5 to 1.5, a is 0 and b is 0.5, so it
                // advances by 0.5.
                const double a = Clamp(from - e.Start, 0.0, e.Length);
                const double b = Clamp(to - e.Start, 0.0, e.Length);
                bool done = Advance(e.Child, b - a);
                // Rounding may leave a nested tween a hair short of its end.
                if (!done && ChildAlive(e) && Running(s, generation) && to >= e.Start + e.Length - EPSILON) {
                    done = Complete(e.Child);
                }
                if (done || !ChildAlive(e)) e.Done = true;
            }
            if (!Running(s, generation)) return;
        }
    } else {
        // Converts progress of the backward loop to a timeline position: with Duration 3, one
        // second into the way back is position 2.
        const double mirrored = s.Duration - to;
        // Last to first, so that where entries drive the same value the earlier one writes last.
        // Entries that end before the position still stand at their end and are skipped.
        for (std::size_t i = q.Entries.size(); i-- > 0;) {
            SequenceEntry& e = q.Entries[i];
            if (!ChildAlive(e) || mirrored > e.Start + e.Length + EPSILON) continue;
            Seek(e.Child, Clamp(mirrored - e.Start, 0.0, e.Length));
            if (!Running(s, generation)) return;
        }
    }
}

void TweenManager::BeginLoop(std::uint32_t index) {
    Slot& s = At(index);
    if (s.Type != Kind::Sequence) return;
    if (s.Loop == LoopType::Yoyo && (s.LoopsDone & 1) != 0) return;  // plays back from where it is
    const std::uint32_t generation = s.Generation;
    // A restarting sequence first puts its children back to their start. A yoyo one has just
    // played back to it and needs only the reset below.
    if (s.Loop == LoopType::Restart) {
        SeekSequence(index, 0.0);
        if (!Running(s, generation)) return;
    }
    for (SequenceEntry& e : s.Seq->Entries) {
        // Lets the entry play, or its callback fire, again in the new forward loop.
        e.Done = false;
        if (ChildAlive(e)) ResetNested(e.Child);
    }
}

// Rewinds the clock of a nested tween, and of anything nested deeper, without applying a value.
// Started stays set, so Begin and OnStart do not run again.
void TweenManager::ResetNested(std::uint32_t index) {
    Slot& s = At(index);
    s.Playing = false;
    s.DelayElapsed = 0;
    s.LoopTime = 0;
    s.LoopsDone = 0;
    if (!s.Seq) return;
    for (SequenceEntry& e : s.Seq->Entries) {
        e.Done = false;
        if (ChildAlive(e)) ResetNested(e.Child);
    }
}

// Shows a nested tween as it looks at a time within its entry, delay included, without firing
// callbacks or moving its clock. With delay 0.5, Duration 1, 3 loops and local 2, p is 1.5, so
// loop 1 is shown at 0.5, backward if it is a yoyo.
void TweenManager::Seek(std::uint32_t index, double local) {
    Slot& s = At(index);
    // Begin has not run yet, so there is no start value to show.
    if (!s.Started) return;
    const double p = std::max(0.0, local - s.Delay);
    const int loops = s.Loops < 1 ? 1 : s.Loops;
    int loop = loops - 1;
    double inLoop = s.Duration;
    if (s.Duration > EPSILON) {
        loop = Math::CheckedToInt(std::floor(p / s.Duration));
        // The exact end would give a loop too many: p = 3 with 3 loops of 1 second floors to 3.
        // Clamped to loop 2, it shows that loop's end.
        loop = std::clamp(loop, 0, loops - 1);
        inLoop = Clamp(p - static_cast<double>(loop) * s.Duration, 0.0, s.Duration);
    }
    const bool backward = s.Loop == LoopType::Yoyo && (loop & 1) != 0;
    if (s.Type == Kind::Value) {
        ApplyProgress(s, inLoop, backward);
    } else if (s.Type == Kind::Sequence) {
        // SeekSequence takes a timeline position and knows no direction, so a backward loop is
        // mirrored here.
        SeekSequence(index, backward ? s.Duration - inLoop : inLoop);
    }
}

void TweenManager::SeekSequence(std::uint32_t index, double pos) {
    Slot& s = At(index);
    const std::uint32_t generation = s.Generation;
    std::vector<SequenceEntry>& entries = s.Seq->Entries;
    if (pos <= EPSILON) {
        // Back to the start: the earliest entries write last.
        for (std::size_t i = entries.size(); i-- > 0;) {
            if (ChildAlive(entries[i])) Seek(entries[i].Child, 0.0);
            if (!Running(s, generation)) return;
        }
        return;
    }
    for (SequenceEntry& e : entries) {
        if (ChildAlive(e)) Seek(e.Child, Clamp(pos - e.Start, 0.0, e.Length));
        if (!Running(s, generation)) return;
    }
}

void TweenManager::JumpToEnd(std::uint32_t index) {
    Slot& s = At(index);
    const std::uint32_t generation = s.Generation;
    const bool yoyo = s.Loop == LoopType::Yoyo;
    const bool currentBackward = yoyo && (s.LoopsDone & 1) != 0;
    // A yoyo with an even number of loops ends where it began: with 2 loops the final value is the
    // start value, with 3 the end value. An endless one ends with the loop it is in.
    const bool finalBackward = s.Loops >= 0 ? (yoyo && s.Loops % 2 == 0) : currentBackward;
    switch (s.Type) {
        case Kind::Value:
            ApplyProgress(s, s.Duration, finalBackward);
            break;
        case Kind::Sequence:
            // The rest of the current loop plays at once, callbacks included.
            RenderTo(index, s.Duration);
            if (!Running(s, generation)) return;
            // The current loop ran the other way from the last one, so the children are placed,
            // without callbacks, where the last loop would leave them.
            if (finalBackward != currentBackward) SeekSequence(index, finalBackward ? 0.0 : s.Duration);
            break;
        case Kind::Call:
            break;
    }
    if (!Running(s, generation)) return;
    s.LoopTime = s.Duration;
}

// Fires the closing callbacks in the order update, call, step, complete. It returns false when one
// of the first three ends the tween, and OnComplete is then not run.
bool TweenManager::Finish(std::uint32_t index) {
    Slot& s = At(index);
    const std::uint32_t generation = s.Generation;
    if (s.Events) {
        Fire(s.Events->Update);
        if (!Running(s, generation)) return false;
        Fire(s.Events->Call);
        if (!Running(s, generation)) return false;
        Fire(s.Events->StepComplete);
        if (!Running(s, generation)) return false;
    }
    Callback complete = s.Events ? s.Events->Complete : nullptr;
    // Comes before OnComplete, so that inside this callback the handle is already inactive. A
    // nested tween stays alive, because its sequence may loop and play it again.
    if (s.Parent == NONE) MarkDead(index);
    Fire(complete);
    return true;
}

// ------------------------------------------------------------------ ending

bool TweenManager::Complete(std::uint32_t index) {
    Slot& s = At(index);
    const std::uint32_t generation = s.Generation;
    if (s.Parent != NONE && s.Stepping) {
        // One of its own callbacks is completing the sequence around it: it
        // lands on its end, and its interrupted step ends with the sequence.
        JumpToEnd(index);
        return false;
    }
    // Find accepts only Alive slots, so from here on a callback that kills or completes this tween
    // through its handle does nothing.
    if (s.Parent == NONE) s.State = SlotState::Completing;
    // Skips whatever is left of the start delay.
    s.Playing = true;
    if (!s.Started) {
        StartNow(index);
        if (!Running(s, generation)) return false;
    }
    JumpToEnd(index);
    if (!Running(s, generation)) return false;
    return Finish(index);
}

// Ends a tween without callbacks, together with the tweens nested in it. Value, callbacks and
// entries are left for Collect, because a step further up the stack may still be using them.
void TweenManager::MarkDead(std::uint32_t index) {
    Slot& s = At(index);
    if (s.State == SlotState::Free || s.State == SlotState::Dead) return;
    s.State = SlotState::Dead;
    ++s.Generation;
    // After an overflow 0 is passed over, since a handle with generation 0 means it never pointed
    // at a tween.
    if (s.Generation == 0) s.Generation = 1;
    _dying.push_back(index);
    if (s.Parent == NONE) _orderDirty = true;
    if (s.Seq) {
        for (const SequenceEntry& e : s.Seq->Entries) {
            if (ChildAlive(e)) MarkDead(e.Child);
        }
    }
}

void TweenManager::Compact() {
    auto gone = [this](std::uint32_t i) {
        const Slot& s = At(i);
        return s.State != SlotState::Alive || s.Parent != NONE;
    };
    if (_orderDirty) {
        std::erase_if(_order, gone);
        _orderDirty = false;
    }
    // Tweens created during the update join the order now, unless they have died or been added to
    // a sequence in the meantime.
    for (std::uint32_t i : _incoming) {
        if (!gone(i)) _order.push_back(i);
    }
    _incoming.clear();
}

void TweenManager::Collect() {
    if (_dying.empty()) return;
    std::vector<std::uint32_t> dying;
    // Works on a swapped-out list because destroying a callback can destroy objects it captured,
    // and these may kill further tweens. Such tweens land in _dying and wait for the next call.
    dying.swap(_dying);
    for (std::uint32_t i : dying) {
        Slot& s = At(i);
        s.Value.reset();
        s.Events.reset();
        s.Seq.reset();
        s.State = SlotState::Free;
        _free.push_back(i);
    }
}

std::vector<std::uint32_t> TweenManager::TopLevelAlive() const {
    std::vector<std::uint32_t> out;
    auto take = [&](std::uint32_t i) {
        const Slot& s = At(i);
        if (s.State == SlotState::Alive && s.Parent == NONE) out.push_back(i);
    };
    for (std::uint32_t i : _order) take(i);
    for (std::uint32_t i : _incoming) take(i);
    return out;
}

// Ends the top-level tweens that have the object as target or owner and returns how many. Tweens
// nested in a sequence are not looked at, so a sequence is hit only through its own binding.
int TweenManager::KillTarget(const EngineObject& target, bool complete) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> hits;
    for (std::uint32_t i : TopLevelAlive()) {
        const Slot& s = At(i);
        if (s.Target.Is(target) || s.Owner.Is(target)) hits.emplace_back(i, s.Generation);
    }
    int killed = 0;
    for (auto [i, generation] : hits) {
        const Slot& s = At(i);
        // Completing an earlier hit runs callbacks that may have ended this one or added it to a
        // sequence; it is then neither touched nor counted.
        if (s.Generation != generation || s.State != SlotState::Alive || s.Parent != NONE) continue;
        ++killed;
        if (complete) {
            Complete(i);
        } else {
            MarkDead(i);
        }
    }
    return killed;
}

void TweenManager::KillAll(bool complete) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> all;
    // Works from a snapshot, so tweens created by completion callbacks survive.
    for (std::uint32_t i : TopLevelAlive()) all.emplace_back(i, At(i).Generation);
    for (auto [i, generation] : all) {
        const Slot& s = At(i);
        if (s.Generation != generation || s.State != SlotState::Alive || s.Parent != NONE) continue;
        if (complete) {
            Complete(i);
        } else {
            MarkDead(i);
        }
    }
}

// A sequence counts as one, whatever it contains. A tween whose target is gone still counts until
// an update or a handle lookup notices.
int TweenManager::ActiveCount() const { return static_cast<int>(TopLevelAlive().size()); }

// ------------------------------------------------------------------ sequences

TweenManager::Slot* TweenManager::EditableSequence(const SequenceHandle& seq) {
    Slot* q = Find(seq);
    if (!q || q->Type != Kind::Sequence) return nullptr;
    // Children get only the time after their entry's start, so the layout has to be fixed before
    // any time passes, the start delay included.
    if (q->Started || q->Playing || q->DelayElapsed > 0.0 || q->Parent != NONE) {
        Log::Error(SEQUENCE_LOCKED_TEXT);
        return nullptr;
    }
    return q;
}

void TweenManager::AddChild(const SequenceHandle& seq, Place place, float at, const TweenHandle& child) {
    Slot* q = EditableSequence(seq);
    if (!q) return;
    Slot* c = Find(child);
    if (!c || c == q || c->Parent != NONE || c->Started || c->Playing || c->DelayElapsed > 0.0) {
        Log::Error(FRESH_ONLY_TEXT);
        return;
    }
    if (c->Loops < 0) {
        Log::Warning(NESTED_ENDLESS_TEXT);
        c->Loops = 1;
    }
    if (c->SpeedBased) {
        Log::Warning(NESTED_SPEED_TEXT);
        c->SpeedBased = false;
    }
    // Appending starts at the sequence's current end, intervals included.
    double start = q->Duration;
    if (place == Place::Join) {
        start = q->Seq->LastStart;
    } else if (place == Place::Insert) {
        if (!(at >= 0.0f)) {
            Log::Error(SEQUENCE_TIME_TEXT);
            at = 0.0f;
        }
        start = at;
    }
    SequenceEntry entry;
    entry.Start = start;
    // The time all loops take, plus the delay: 0.5 + 1 * 2 gives 2.5. It is fixed here, hence the
    // loop and speed corrections above come first.
    entry.Length = c->Delay + c->Duration * static_cast<double>(c->Loops);
    entry.Child = child._index;
    entry.ChildGeneration = child._generation;
    std::vector<SequenceEntry>& entries = q->Seq->Entries;
    // Keeps entries sorted by start, and those with equal starts in the order they were added, so
    // they also play in that order.
    auto it = std::upper_bound(entries.begin(), entries.end(), start,
                               [](double v, const SequenceEntry& e) { return v < e.Start; });
    entries.insert(it, std::move(entry));
    q->Seq->LastStart = start;
    // An inserted tween lengthens the sequence only when it reaches past the end: in a sequence of
    // 3 seconds, one of 1 second at 2.5 makes it 3.5, while one at 1 changes nothing.
    q->Duration = std::max(q->Duration, start + c->Delay + c->Duration * static_cast<double>(c->Loops));
    c->Parent = seq._index;
    // The child is still listed among the top-level tweens; this makes the next Compact drop it.
    _orderDirty = true;
}

void TweenManager::AddCallback(const SequenceHandle& seq, bool append, float at, std::function<void()> cb) {
    Slot* q = EditableSequence(seq);
    if (!q) return;
    if (!cb) {
        Log::Error(SEQUENCE_CALLBACK_TEXT);
        return;
    }
    double start = q->Duration;
    if (!append) {
        if (!(at >= 0.0f)) {
            Log::Error(SEQUENCE_TIME_TEXT);
            at = 0.0f;
        }
        start = at;
    }
    SequenceEntry entry;
    entry.Start = start;
    entry.Call = std::make_shared<const std::function<void()>>(std::move(cb));
    std::vector<SequenceEntry>& entries = q->Seq->Entries;
    auto it = std::upper_bound(entries.begin(), entries.end(), start,
                               [](double v, const SequenceEntry& e) { return v < e.Start; });
    entries.insert(it, std::move(entry));
    // LastStart is left alone, so a Join after a callback still lines up with the last added
    // tween. The end moves out if needed: a callback at 3 makes a sequence of 2 seconds last 3.
    q->Duration = std::max(q->Duration, start);
}

void TweenManager::AddInterval(const SequenceHandle& seq, bool prepend, float seconds) {
    Slot* q = EditableSequence(seq);
    if (!q) return;
    if (!(seconds >= 0.0f)) {
        Log::Error(SEQUENCE_TIME_TEXT);
        return;
    }
    if (prepend) {
        // All starts move by the same amount, so the order holds: entries at 0 and 1 go to 0.5 and
        // 1.5 for an interval of 0.5. LastStart moves along to keep Join aligned.
        for (SequenceEntry& e : q->Seq->Entries) e.Start += seconds;
        q->Seq->LastStart += seconds;
    }
    q->Duration += seconds;
}

}  // namespace Engine
