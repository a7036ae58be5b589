/*
 * Returns a particle effect to the object pool, either through a timer started in OnEnable or
 * through the particle system's stop report. DespawnOn picks the way, and each of these two
 * callbacks leaves at once when the other way is chosen. The object handed back is the particle
 * system's, or the component's own when no system was found.
 */
#include "Vostrel/Scripts/Utilities/ParticleDespawner.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Utilities {

void ParticleDespawner::OnCreate() {
    _ps = Object().GetComponent<Engine::ParticleSystem>();
    if (DespawnOn == StopType::ParticleStop && !IsStopActionSetToCallback()) {
        Engine::Log::Warning(NO_STOP_REPORT_WARNING, this);
    }
}

bool ParticleDespawner::IsStopActionSetToCallback() {
    if (!_ps) _ps = Object().GetComponent<Engine::ParticleSystem>();
    const Engine::ParticleSystem* ps = _ps.Get();
    return ps && ps->StopAction == Engine::ParticleStopAction::Callback;
}

void ParticleDespawner::OnEnable() {
    if (DespawnOn != StopType::TimeAfterSpawn) return;
    Engine::SceneObject* effect = _ps ? &_ps->Object() : &Object();
    Engine::Handle<Engine::SceneObject> target(effect);
    // Noted when the timer starts and compared when it fires, which is how a later lend of the
    // same object is told apart from this one.
    const std::uint32_t lend = Engine::ObjectPool::LendGeneration(*effect);
    Engine::Tweens::DelayedCall(
        Time,
        [target, lend] {
            // Looked up again through the handle, because the object may have been destroyed while
            // the timer ran.
            Engine::SceneObject* o = target.Get();
            if (!o) return;
            // Given back (and maybe lent again) since this timer started: not ours to return.
            if (Engine::ObjectPool::IsPooled(*o) &&
                (!Engine::ObjectPool::IsLentOut(*o) || Engine::ObjectPool::LendGeneration(*o) != lend)) {
                return;
            }
            // An object that is not pooled gets here too, since the check above turns away pooled
            // ones only.
            Engine::ObjectPool::TakeBack(o);
        },
        true)
        .BindTo(this);
}

void ParticleDespawner::OnParticleSystemStopped() {
    if (DespawnOn != StopType::ParticleStop) return;
    Engine::ObjectPool::TakeBack(_ps ? &_ps->Object() : &Object());
}

}  // namespace Vostrel::Scripts::Utilities
