#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Engine/Core/EngineObject.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/Tween/TweenTarget.h"

namespace Engine {

// The tweens of one application: slots of index + generation in stable
// chunks (a callback may create tweens while another tween is being stepped),
// an update list in creation order, and deferred freeing so that a tween
// killed from inside its own callback is never destroyed under it.
//
// Game code goes through Tweens:: and TweenHandle; this class is the engine's
// side of them.
class TweenManager {
public:
    static constexpr std::uint32_t NONE = 0xFFFFFFFFu;

    TweenManager();
    ~TweenManager();
    TweenManager(TweenManager&&) noexcept;
    TweenManager& operator=(TweenManager&&) noexcept;

    // The manager of the running application; on first use in an application
    // it hooks its update into the application's tween stage.
    static TweenManager& Current();

    // One step of every tween: game-time tweens by gameDelta, real-time ones by realDelta.
    void Update(float gameDelta, float realDelta);

    // Creation (durations are checked by the callers).
    TweenHandle CreateValue(std::unique_ptr<TweenTarget> target, float duration, const EngineObject* targetObject);
    SequenceHandle CreateSequence();
    TweenHandle CreateCall(float delay, std::function<void()> callback, bool realTime);

    int KillTarget(const EngineObject& target, bool complete);
    void KillAll(bool complete);
    int ActiveCount() const;
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease e) { _defaultEase = e; }

private:
    friend class TweenHandle;
    friend class SequenceHandle;

    enum class SlotState : std::uint8_t { Free, Alive, Completing, Dead };
    enum class Kind : std::uint8_t { Value, Sequence, Call };

    using Callback = std::shared_ptr<const std::function<void()>>;

    // A weak reference to any engine object (transform target or bound owner).
    struct ObjectRef {
        std::uint32_t Index = 0;
        std::uint32_t Generation = 0;  // 0: not set
        bool IsSet() const { return Generation != 0; }
        bool Alive() const { return EngineObject::Resolve(Index, Generation) != nullptr; }
        bool Is(const EngineObject& o) const { return IsSet() && Index == o.SlotIndex() && Generation == o.SlotGeneration(); }
    };

    struct Callbacks {
        Callback Start, Update, StepComplete, Complete;
        Callback Call;  // a delayed call's own callback, once per loop
    };

    struct SequenceEntry {
        double Start = 0;
        double Length = 0;           // of the nested tween, delay and loops included
        std::uint32_t Child = NONE;  // slot of the nested tween, NONE for a callback
        std::uint32_t ChildGeneration = 0;
        Callback Call;
        bool Done = false;  // callback fired / nested tween finished, in the current loop
    };

    struct SequenceData {
        std::vector<SequenceEntry> Entries;  // sorted by Start, insertion order among equals
        double LastStart = 0;
    };

    struct Slot {
        std::uint32_t Generation = 1;
        SlotState State = SlotState::Free;
        Kind Type = Kind::Value;
        LoopType Loop = LoopType::Restart;
        bool RealTime = false;
        bool Started = false;  // start values read, OnStart fired (once)
        bool Playing = false;  // start delay passed in the current run (a sequence resets it every loop)
        bool Relative = false;
        bool SpeedBased = false;
        bool Stepping = false;  // inside Advance: a callback cannot step it again
        Ease EaseType = Ease::OutQuad;
        float Overshoot = DEFAULT_OVERSHOOT;
        float Speed = 1.0f;
        int Loops = 1;      // -1: endless
        int LoopsDone = 0;  // completed loops
        std::uint32_t Parent = NONE;  // owning sequence
        double Delay = 0;
        double DelayElapsed = 0;
        double Duration = 0;  // of one loop; a speed-based tween holds its speed here until it starts
        double LoopTime = 0;  // position in the current loop
        ObjectRef Target;
        ObjectRef Owner;
        std::unique_ptr<TweenTarget> Value;
        std::unique_ptr<Callbacks> Events;
        std::unique_ptr<SequenceData> Seq;
    };

    static constexpr std::uint32_t CHUNK_BITS = 8;
    static constexpr std::uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;
    struct Chunk {
        std::array<Slot, CHUNK_SIZE> Slots;
    };

    Slot& At(std::uint32_t index) { return _chunks[index >> CHUNK_BITS]->Slots[index & (CHUNK_SIZE - 1)]; }
    const Slot& At(std::uint32_t index) const { return _chunks[index >> CHUNK_BITS]->Slots[index & (CHUNK_SIZE - 1)]; }
    // The slot behind a handle while it is alive, else nullptr.
    Slot* Find(const TweenHandle& h);
    const Slot* Find(const TweenHandle& h) const;
    static bool BindingsAlive(const Slot& s);
    bool Running(const Slot& s, std::uint32_t generation) const {
        return s.Generation == generation && (s.State == SlotState::Alive || s.State == SlotState::Completing);
    }
    TweenHandle MakeHandle(std::uint32_t index) const;

    std::uint32_t Allocate(Kind kind);
    Callbacks& EventsOf(Slot& s);
    void Fire(const Callback& cb);

    // Playback
    bool Advance(std::uint32_t index, double dt);  // true when a nested tween reached its end
    void StartNow(std::uint32_t index);
    void RenderTo(std::uint32_t index, double pos);
    void ApplyProgress(Slot& s, double pos, bool backward);
    void PlaySequence(std::uint32_t index, double from, double to);
    void BeginLoop(std::uint32_t index);
    void ResetNested(std::uint32_t index);
    void Seek(std::uint32_t index, double local);
    void SeekSequence(std::uint32_t index, double pos);
    void JumpToEnd(std::uint32_t index);
    bool Finish(std::uint32_t index);
    bool ChildAlive(const SequenceEntry& e) const;

    // Ending
    bool Complete(std::uint32_t index);
    void MarkDead(std::uint32_t index);
    void Compact();
    void Collect();
    std::vector<std::uint32_t> TopLevelAlive() const;

    // Sequence building
    enum class Place { Append, Join, Insert };
    Slot* EditableSequence(const SequenceHandle& seq);
    void AddChild(const SequenceHandle& seq, Place place, float at, const TweenHandle& child);
    void AddCallback(const SequenceHandle& seq, bool append, float at, std::function<void()> cb);
    void AddInterval(const SequenceHandle& seq, bool prepend, float seconds);

    std::vector<std::unique_ptr<Chunk>> _chunks;
    std::uint32_t _slotCount = 0;
    std::vector<std::uint32_t> _free;
    std::vector<std::uint32_t> _order;     // top-level tweens in creation order
    std::vector<std::uint32_t> _incoming;  // created during an update; join _order after it
    std::vector<std::uint32_t> _dying;     // dead slots waiting to be freed
    bool _orderDirty = false;
    bool _updating = false;
    bool _hooked = false;
    Ease _defaultEase = Ease::OutQuad;
};

}  // namespace Engine
