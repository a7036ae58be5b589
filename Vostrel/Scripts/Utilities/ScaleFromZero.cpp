/*
 * Works out the full and the shrunken scale at creation, then tweens from one to the other at each
 * showing. _isFirstTime divides the work: OnEnable does nothing until OnFirstFrame has started the
 * first grow, so the first showing grows once, not twice.
 */
#include "Vostrel/Scripts/Utilities/ScaleFromZero.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Utilities {

void ScaleFromZero::OnCreate() {
    _originalScale = InheritGrownScale ? GetTransform().LocalScale() : GrownScale;
    // An unmarked axis keeps its full size: (2, 3, 4) with only Y marked starts from (2, 0, 4).
    _zeroScale = {X ? 0.0f : _originalScale.x, Y ? 0.0f : _originalScale.y, Z ? 0.0f : _originalScale.z};
}

void ScaleFromZero::OnFirstFrame() {
    if (!_isFirstTime) return;
    Grow();
    _isFirstTime = false;
}

void ScaleFromZero::OnEnable() {
    if (_isFirstTime) return;
    Grow();
}

void ScaleFromZero::OnDisable() { GetTransform().SetLocalScale(_zeroScale); }

void ScaleFromZero::Grow() {
    GetTransform().SetLocalScale(_zeroScale);
    const float delay = RandomDelay ? Engine::Random::Range(MinDelay, MaxDelay) : Delay;
    // The callback holds a handle, so a component destroyed before the tween ends is not touched.
    Engine::Handle<ScaleFromZero> self(this);
    Engine::TweenHandle grow = Engine::Tweens::Scale(GetTransform(), _originalScale, DurationInSec);
    grow.SetDelay(delay).SetIgnoreTimeScale(UnscaledAnimation).OnComplete([self] {
        if (ScaleFromZero* s = self.Get()) s->OnGrowComplete.Invoke();
    });
    if (EaseType == Engine::Ease::OutBack) {
        grow.SetEase(EaseType, Overshoot);
    } else {
        grow.SetEase(EaseType);
    }
}

}  // namespace Vostrel::Scripts::Utilities
