/*
 * Keeps a pooled icon burst aimed at the transform held in a shared asset. Creation subscribes to
 * the asset and reads its current value once; each later change runs the same UpdateFlyTarget,
 * which hands the transform on to the emitter. Destruction undoes the subscription.
 */
#include "Vostrel/Scripts/UI/FlyingUiIcon.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Vostrel/Scripts/UI/FlyingIcons.h"

namespace Vostrel::Scripts::UI {

void FlyingUiIcon::OnCreate() {
    if (!IconParticles) Engine::Log::Error(NO_PARTICLES_ERROR, &Object());
    if (ReferenceValue::TransformRef* target = FlyTarget.Get()) {
        target->OnValueChanged.Add(this, &FlyingUiIcon::UpdateFlyTarget);
        // Remembers the asset actually subscribed to, so OnDestroyed leaves that one even if
        // FlyTarget has been pointed elsewhere since.
        _followed = target;
    }
    // Picks up the value the asset already holds, which no later change would announce.
    UpdateFlyTarget();
}

void FlyingUiIcon::OnDestroyed() {
    if (ReferenceValue::TransformRef* target = _followed.Get()) {
        target->OnValueChanged.Remove(this, &FlyingUiIcon::UpdateFlyTarget);
    }
    _followed.Reset();
}

void FlyingUiIcon::Spawn(int count, Engine::Transform* positionSource) {
    if (const Engine::Template* tpl = IconTemplate.Get()) {
        FlyingIcons::Spawn(count, *tpl, positionSource);
    } else {
        Engine::Log::Error(FlyingIcons::NO_TEMPLATE_ERROR, &Object());
    }
}

void FlyingUiIcon::Despawn() { Engine::ObjectPool::TakeBack(&Object()); }

void FlyingUiIcon::SetCount(int count) {
    if (Engine::UiParticleEmitter* e = IconParticles.Get()) e->SetBurst(0, {0, count});
}

void FlyingUiIcon::SetFlyTarget(Engine::Transform* target) {
    if (Engine::UiParticleEmitter* e = IconParticles.Get()) e->SetAttractorTarget(target);
}

void FlyingUiIcon::UpdateFlyTarget() {
    const ReferenceValue::TransformRef* ref = FlyTarget.Get();
    if (Engine::Transform* target = ref ? ref->Value() : nullptr) SetFlyTarget(target);
}

}  // namespace Vostrel::Scripts::UI
