/*
 * Chains scale tweens through their completion callbacks: Cycle shrinks to the low scale, its
 * completion grows to the high one, and that completion calls Cycle again with new random values.
 * Both ends are computed from initialScale, not from the current scale, so the size does not drift
 * from round to round.
 */
#include "Vostrel/Scripts/Utilities/SineWaveScale.h"

#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/Utilities/ScaleFromZero.h"

namespace Vostrel::Scripts::Utilities {

void SineWaveScale::OnCreate() {
    // StartScaling takes the scale it finds as the base, so it has to wait for the grow to end; a
    // half-grown scale would be too small.
    if (ScaleFromZero* grow = Object().GetComponent<ScaleFromZero>()) {
        grow->OnGrowComplete.Add(this, &SineWaveScale::StartScaling);
        return;
    }
    StartScaling();
}

void SineWaveScale::StartScaling() {
    const Engine::Vector3 s = GetTransform().LocalScale();
    // A base near zero would put both ends near zero too, and no movement would show.
    initialScale = s.SqrMagnitude() < 1e-10f ? Engine::Vector3::One() : s;
    Cycle();
}

void SineWaveScale::Cycle() {
    const float r1 = Engine::Random::Range(0.0f, RandomScaleFactor);
    const float r2 = Engine::Random::Range(0.0f, RandomScaleFactor);
    const float r3 = Engine::Random::Range(-RandomSpeedFactor, RandomSpeedFactor);
    // With a base of 1, ScaleFactor 0.1 and no random part, low is 0.9 and high is 1.1.
    const Engine::Vector3 low = initialScale - initialScale * (ScaleFactor + r1);
    const Engine::Vector3 high = initialScale + initialScale * (ScaleFactor + r2);
    // One draw serves both halves of the round: ScaleTime 2 and r3 = 0.25 give 2.5 seconds each
    // way.
    randDuration = ScaleTime + ScaleTime * r3;
    Engine::Handle<SineWaveScale> self(this);
    Engine::Tweens::Scale(GetTransform(), low, randDuration)
        .SetEase(Engine::Ease::InOutSine)
        .OnComplete([self, high] {
            SineWaveScale* s = self.Get();
            if (!s) return;
            Engine::Tweens::Scale(s->GetTransform(), high, s->randDuration)
                .SetEase(Engine::Ease::InOutSine)
                .OnComplete([self] {
                    if (SineWaveScale* again = self.Get()) again->Cycle();
                });
        });
}

// The next step is started only by a completion callback, so killing the running tween ends the
// chain.
void SineWaveScale::OnDisable() { Engine::Tweens::KillTarget(GetTransform(), false); }

}  // namespace Vostrel::Scripts::Utilities
