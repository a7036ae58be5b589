#pragma once
#include <cstdint>
#include <functional>

#include "Engine/Tween/Ease.h"

namespace Engine {

class EngineObject;

// How a looping tween starts its next loop: from its start again, or by
// playing back from where it ended (back and forth).
enum class LoopType { Restart, Yoyo };

// Value handle to a tween, a sequence or a delayed call. Handles are weak:
// once the tween has completed or been killed (or its application has ended)
// every setter and Kill is a no-op, IsActive() is false and the readers give 0.
//
// Callbacks run from the tween update (or from a Kill(true) call); a callback
// that throws is logged as an error and the tween layer goes on. Setting a
// callback again replaces the previous one.
class TweenHandle {
public:
    TweenHandle() = default;

    TweenHandle& SetEase(Ease e);
    TweenHandle& SetEase(Ease e, float overshoot);           // back eases
    TweenHandle& SetDelay(float seconds);                     // start delay; read when the tween first updates
    TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);  // -1 = endless, 0 counts as 1
    TweenHandle& SetIgnoreTimeScale(bool realTime = true);   // real time instead of game time
    TweenHandle& SetSpeed(float multiplier);                  // per-tween speed multiplier (default 1)
    TweenHandle& SetRelative(bool relative = true);           // end value is relative to the start value
    TweenHandle& SetSpeedBased(bool speedBased = true);       // duration read as units (degrees) per second
    TweenHandle& BindTo(const EngineObject* owner);           // dies silently when owner is destroyed
    TweenHandle& OnStart(std::function<void()> callback);     // once, when the start delay has passed
    TweenHandle& OnUpdate(std::function<void()> callback);    // every step
    TweenHandle& OnStepComplete(std::function<void()> callback);  // every completed loop
    TweenHandle& OnComplete(std::function<void()> callback);  // once, at the end

    // complete=false: stops where it is, no callbacks. complete=true: jumps to
    // the end (an endless loop to the end of its current loop) and runs the
    // completion callbacks.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    bool IsActive() const;  // alive: not killed, not completed

    float Elapsed() const;          // seconds played in the current loop, start delay excluded
    float Duration() const;         // seconds of one loop (a speed-based tween: known once started)
    float SpeedMultiplier() const;

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenManager;
    TweenHandle(std::uint32_t index, std::uint32_t generation, std::uint64_t app)
        : _index(index), _generation(generation), _app(app) {}

    std::uint32_t _index = 0;
    std::uint32_t _generation = 0;  // 0: never pointed at a tween
    std::uint64_t _app = 0;
};

// A tween made of tweens, intervals and callbacks laid out on one timeline.
// Tweens added to a sequence belong to it from then on: they play on the
// sequence's clock (their own time-scale and speed settings are not used) and
// end with it. A sequence can only be built before it starts playing.
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;

    SequenceHandle& Append(TweenHandle t);                // at the end of the timeline
    SequenceHandle& Join(TweenHandle t);                  // starts with the previously added one
    SequenceHandle& Insert(float atTime, TweenHandle t);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atTime, std::function<void()> callback);

    // The TweenHandle setters, returning the sequence for chaining.
    SequenceHandle& SetDelay(float seconds) { TweenHandle::SetDelay(seconds); return *this; }
    SequenceHandle& SetLoops(int count, LoopType type = LoopType::Restart) { TweenHandle::SetLoops(count, type); return *this; }
    SequenceHandle& SetIgnoreTimeScale(bool realTime = true) { TweenHandle::SetIgnoreTimeScale(realTime); return *this; }
    SequenceHandle& SetSpeed(float multiplier) { TweenHandle::SetSpeed(multiplier); return *this; }
    SequenceHandle& BindTo(const EngineObject* owner) { TweenHandle::BindTo(owner); return *this; }
    SequenceHandle& OnStart(std::function<void()> cb) { TweenHandle::OnStart(std::move(cb)); return *this; }
    SequenceHandle& OnUpdate(std::function<void()> cb) { TweenHandle::OnUpdate(std::move(cb)); return *this; }
    SequenceHandle& OnStepComplete(std::function<void()> cb) { TweenHandle::OnStepComplete(std::move(cb)); return *this; }
    SequenceHandle& OnComplete(std::function<void()> cb) { TweenHandle::OnComplete(std::move(cb)); return *this; }

private:
    friend class TweenManager;
    explicit SequenceHandle(TweenHandle h) : TweenHandle(h) {}
};

}  // namespace Engine
