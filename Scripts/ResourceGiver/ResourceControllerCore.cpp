#include "Scripts/ResourceGiver/ResourceControllerCore.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Tween/Tweens.h"

namespace ResourceGiver {

void ResourceControllerCore::OnEnable() {
    GetTransform().SetLocalScale(Engine::Vector3::One());
    // Only a loan from the pool is a throw; a copy that a scene places (or a
    // pool warms) is not worth anything.
    if (!Engine::ObjectPool::IsLentOut(Object())) return;
    OnSpawn();
}

void ResourceControllerCore::DeSpawnResource() {
    const Engine::Handle<Engine::SceneObject> copy(&Object());
    Engine::Tweens::Scale(GetTransform(), 0.0f, DESPAWN_DURATION)
        .SetEase(Engine::Ease::Linear)
        .OnComplete([copy] {
            if (Engine::SceneObject* o = copy.Get()) Engine::ObjectPool::TakeBack(o);
        });
}

}  // namespace ResourceGiver
