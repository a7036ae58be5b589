/*
 * Builds one endless tween sequence that carries an object away and back. OnCreate must record the
 * local position before Activate runs, because the return leg aims at it.
 */
#include "Vostrel/Scripts/LevelDesign/LoopMovement.h"

#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/LevelDesign/LoopStart.h"

namespace Vostrel::Scripts::LevelDesign {

void LoopMovement::OnCreate() { _beginPosition = GetTransform().LocalPosition(); }

void LoopMovement::OnFirstFrame() {
    StartLoopAfterDelay(*this, RandomDelay, MinDelay, MaxDelay, [this] { Activate(); });
}

void LoopMovement::Activate() {
    Engine::Transform& t = GetTransform();
    _sequence = Engine::Tweens::Sequence();
    // The way out is relative and the way back absolute: from (2, 0, 0) with MoveVector (0, 1, 0)
    // it goes to (2, 1, 0) and returns to the recorded position.
    _sequence.AppendInterval(WaitAfterComeBack)
        .Append(Engine::Tweens::MoveLocal(t, MoveVector, TravelTime).SetRelative().SetEase(TravelCurve))
        .AppendInterval(WaitAfterEnd)
        .Append(Engine::Tweens::MoveLocal(t, _beginPosition, TravelTime).SetEase(ComeBackCurve))
        .SetLoops(-1, Engine::LoopType::Restart)
        .BindTo(this);
}

}  // namespace Vostrel::Scripts::LevelDesign
