/*
 * Handles an obstacle's first contact, with _isHarmless as the latch that turns later ones away.
 */
#include "Vostrel/Scripts/Obstacles/ObstacleCore.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"

namespace Vostrel::Scripts::Obstacles {

void ObstacleCore::OnCollide(Engine::Transform& /*transform*/, Engine::Vector3 /*hitPoint*/) {
    if (_isHarmless) return;
    if (const Engine::Template* fx = HitFx.Get()) {
        Engine::ObjectPool::LendAt(*fx, GetTransform().Position() + Engine::Vector3(0.0f, HIT_FX_HEIGHT, 0.0f));
    }
    // Set before the event is raised, so a contact caused by a listener returns at the top. A
    // missing event is logged, and AfterHitting still runs.
    _isHarmless = true;
    if (ScriptableEvent::GameEvent* hit = HitEvent.Get()) {
        hit->Raise(Engine::Handle<Engine::EngineObject>(&Object()));
    } else {
        Engine::Log::Error(NO_HIT_EVENT_ERROR, this);
    }
    AfterHitting();
}

}  // namespace Vostrel::Scripts::Obstacles
