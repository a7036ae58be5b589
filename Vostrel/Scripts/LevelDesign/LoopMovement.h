#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

namespace Vostrel::Scripts::LevelDesign {

// Moves a level object there and back for the rest of its life: after a
// start delay (random by default), each loop waits WaitAfterComeBack, moves by
// MoveVector in local space, waits WaitAfterEnd and moves back to where it
// stood at creation. The loop runs on game time, is not stopped by disabling
// and dies with the object.
class LoopMovement : public Engine::Component {
public:
    Engine::Vector3 MoveVector{0, 1, 0};
    float TravelTime = 1.0f;
    float WaitAfterEnd = 0.0f;
    float WaitAfterComeBack = 0.0f;
    bool RandomDelay = true;
    float MinDelay = 0.2f;
    float MaxDelay = 1.0f;
    Engine::Ease TravelCurve = Engine::Ease::InOutSine;
    Engine::Ease ComeBackCurve = Engine::Ease::InOutSine;

    // The running loop (inactive while waiting for the start delay).
    const Engine::SequenceHandle& Sequence() const { return _sequence; }
    Engine::Vector3 BeginPosition() const { return _beginPosition; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void Activate();

    Engine::SequenceHandle _sequence;
    Engine::Vector3 _beginPosition;
};

}  // namespace Vostrel::Scripts::LevelDesign
