/*
 * Plays a two-step local rotation for each OnHit, with a newly drawn angle, and keeps the sequence
 * in _rotateTween so the next hit can finish it before starting its own.
 */
#include "Scripts/CarFX/CarHitTheObstacleFX.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace CarFX {

void CarHitTheObstacleFX::OnHit() {
    _rotateTween.Kill(true);
    const float angle = Engine::Random::Range(MIN_ANGLE, MAX_ANGLE);
    Engine::Transform& t = GetTransform();
    Engine::SequenceHandle sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::Tweens::RotateLocal(t, {angle, 0.0f, 0.0f}, TILT_DURATION).SetEase(Engine::Ease::OutQuad))
        .Append(Engine::Tweens::RotateLocal(t, {0.0f, 0.0f, 0.0f}, RETURN_DURATION).SetEase(Engine::Ease::InQuad))
        .BindTo(&t);
    _rotateTween = sequence;
}

}  // namespace CarFX
