/*
 * Passes each contact on as a bare signal; the transform and hit point are dropped.
 */
#include "Vostrel/Scripts/ColliderSystem/CollideWithPlayerController.h"

namespace Vostrel::Scripts::ColliderSystem {

void CollideWithPlayerController::OnCollide(Engine::Transform& /*transform*/, Engine::Vector3 /*hitPoint*/) {
    OnCollideEvent.Invoke();
}

}  // namespace Vostrel::Scripts::ColliderSystem
