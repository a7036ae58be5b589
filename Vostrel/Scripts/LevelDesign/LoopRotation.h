#pragma once
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

namespace Vostrel::Scripts::LevelDesign {

// Swings a level object there and back about one of its world Euler angles
// for the rest of its life: after a start delay (random by default) it snaps
// to BeginAngle on RotationAxis, keeping its other angles, then each loop
// waits WaitAfterComeBack, turns to EndAngle, waits WaitAfterEnd and turns
// back, each turn the short way. Game time; not stopped by disabling; dies
// with the object.
class LoopRotation : public Engine::Component {
public:
    enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2 };

    Axis RotationAxis = Axis::Y;
    float BeginAngle = 0.0f;
    float EndAngle = 90.0f;
    float TravelTime = 1.0f;
    float WaitAfterEnd = 0.0f;
    float WaitAfterComeBack = 0.0f;
    bool RandomDelay = true;
    float MinDelay = 0.2f;
    float MaxDelay = 1.0f;
    Engine::Ease TravelCurve = Engine::Ease::InOutSine;
    Engine::Ease ComeBackCurve = Engine::Ease::InOutSine;
    // As each outbound turn starts, and as each return turn ends.
    Engine::ResponseList OnStartTween;
    Engine::ResponseList OnCompleteTween;

    const Engine::SequenceHandle& Sequence() const { return _sequence; }

protected:
    void OnFirstFrame() override;

private:
    void Activate();

    Engine::SequenceHandle _sequence;
};

}  // namespace Vostrel::Scripts::LevelDesign
