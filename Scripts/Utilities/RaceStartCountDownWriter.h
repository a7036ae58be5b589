#pragma once
#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Math/Gradient.h"
#include "Engine/Tween/TweenHandle.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Utilities {

// Counts the race in: TargetTime, ..., 1, "GO!", one count per second of game
// time, each popping in (scale to 1 over 0.3 s, out-quadratic) and shrinking
// away (to 0 over 0.1 s from 0.9 s), coloured from TextColor. The count-down
// sound plays once at the first frame. LevelStarted is raised (with this
// object as sender) right after "GO!" is first put up, also when the count
// starts at "GO!" (TargetTime 0 or less); OnCountDownComplete runs one count
// after "GO!".
//
// The count's tweens belong to this component: they die with it (a scene
// unloaded during the count stops it without further counts or events).
// Without a text the count still runs, unseen, and the error is logged.
class RaceStartCountDownWriter : public Engine::Component {
public:
    Engine::Handle<Engine::TextBlock> CountDownText;
    // The first number shown.
    int TargetTime = 3;
    Engine::Gradient TextColor;
    Engine::ResponseList OnCountDownComplete;
    Engine::Handle<Engine::AudioClip> CountDownClip;
    Engine::Handle<Vostrel::Scripts::ScriptableEvent::GameEvent> LevelStarted;

    static constexpr const char* GO_TEXT = "GO!";
    static constexpr float CLIP_VOLUME = 0.15f;
    static constexpr float POP_IN_DURATION = 0.3f;
    static constexpr float POP_OUT_AT = 0.9f;
    static constexpr float POP_OUT_DURATION = 0.1f;
    static constexpr const char* NO_TEXT_ERROR = "RaceStartCountDownWriter has no count-down text";
    static constexpr const char* NO_EVENT_ERROR = "RaceStartCountDownWriter has no level-started event";

    // The count shown now; "GO!" at 0 or less.
    int RemainingTime() const { return _remainingTime; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void ShowCount();
    void Step();
    float GradientTime() const;

    int _remainingTime = 0;
    bool _levelStartedRaised = false;
    Engine::SequenceHandle _sequence;
};

}  // namespace Utilities
