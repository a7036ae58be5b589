/*
 * Turns one crash event into a burst of pooled bodies. The hit handler works out the throw point
 * once, then lends each copy, pushes it and schedules its despawn. The subscribed flag ties the
 * two lifecycle methods together, so the listener is removed only if it was added.
 */
#include "Scripts/ResourceGiver/ResourceGiverController.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/PhysicsTypes.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Tween/Tweens.h"
#include "Scripts/ResourceGiver/ResourceControllerCore.h"

namespace ResourceGiver {

void ResourceGiverController::OnCreate() {
    const Engine::Transform* parent = GetTransform().Parent();
    _crashable = parent ? parent->Object().GetComponent<CrashableObjects::Crashable>() : nullptr;
    CrashableObjects::Crashable* crashable = _crashable.Get();
    if (!crashable) {
        Engine::Log::Error(NO_CRASHABLE_ERROR, this);
        return;
    }
    crashable->OnHit.Add(this, &ResourceGiverController::OnCrashableHit);
    _subscribed = true;
}

void ResourceGiverController::OnDisable() {
    // False when creation found no crashable and after an earlier disable, so Remove runs at most
    // once.
    if (!_subscribed) return;
    _subscribed = false;
    if (CrashableObjects::Crashable* crashable = _crashable.Get()) {
        crashable->OnHit.Remove(this, &ResourceGiverController::OnCrashableHit);
    }
}

// The two references are resolved separately, so one can be missing. With the giver at (1, 2, 3),
// an x/z point at (5, 9, 7) and no height, the result is (5, 2, 7).
Engine::Vector3 ResourceGiverController::SpawnPosition(bool warn) const {
    Engine::Vector3 at = GetTransform().Position();
    const Vostrel::Scripts::ReferenceValue::TransformRef* xzRef = TargetSpawnXZPosition.Get();
    if (const Engine::Transform* xz = xzRef ? xzRef->Value() : nullptr) {
        const Engine::Vector3 p = xz->Position();
        at.x = p.x;
        at.z = p.z;
    } else if (warn) {
        Engine::Log::Warning(NO_XZ_POINT_WARNING, this);
    }
    if (const Engine::Transform* y = ResourceSpawnTransformY.Get()) {
        at.y = y->Position().y;
    } else if (warn) {
        Engine::Log::Warning(NO_Y_POINT_WARNING, this);
    }
    return at;
}

void ResourceGiverController::OnCrashableHit() {
    const Engine::Template* tpl = ResourceTemplate.Get();
    if (!tpl) {
        Engine::Log::Error(NO_TEMPLATE_ERROR, this);
        return;
    }
    // Resolved before the loop, so a missing point warns once per hit and not once per copy.
    const Engine::Vector3 at = SpawnPosition(true);
    for (int i = 0; i < SpawnCount; ++i) {
        auto* copy = Engine::ObjectPool::Lend<ResourceControllerCore>(*tpl, at, Engine::Quaternion::Identity());
        if (!copy) continue;
        if (Engine::RigidBody* body = copy->GetResourceBody()) {
            // A reused body may still carry speed from its last throw, and an impulse adds to the
            // current velocity.
            body->SetVelocity(Engine::Vector3::Zero());
            const float r = Engine::Random::Range(-RandomHorizontalForce, RandomHorizontalForce);
            // With ThrowForce 5 and ThrowDirection (0, 1, 2) the impulse is (r, 5, 10).
            body->AddForce(Engine::Vector3(r, ThrowDirection.y * ThrowForce, ThrowDirection.z * ThrowForce),
                           Engine::ForceMode::Impulse);
        } else {
            // A copy without a body is not pushed but still gets its despawn call below.
            Engine::Log::Error(NO_BODY_ERROR, copy);
        }
        // Bound to the copy, not to the giver: the copy goes back to the pool
        // even when the crashed object and its giver are gone by then.
        const Engine::Handle<ResourceControllerCore> resource(copy);
        Engine::Tweens::DelayedCall(DeSpawnDelay, [resource] {
            if (ResourceControllerCore* live = resource.Get()) live->DeSpawnResource();
        }).BindTo(copy);
    }
}

}  // namespace ResourceGiver
