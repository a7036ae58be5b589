/*
 * Both contact callbacks look for a collidable on the touched object and return quietly when there
 * is none, so plain scenery needs no special setup. They differ only in where the hit point comes
 * from.
 */
#include "Vostrel/Scripts/ColliderSystem/PlayerCollider.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Physics/Collision.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"

namespace Vostrel::Scripts::ColliderSystem {

ICollidable* PlayerCollider::FindCollidable(const Engine::SceneObject& object) {
    for (const auto& component : object.Components()) {
        // ICollidable is not derived from the component base, so only a runtime cast can find it.
        if (auto* collidable = dynamic_cast<ICollidable*>(component.get())) return collidable;
    }
    return nullptr;
}

void PlayerCollider::OnTriggerBegin(Engine::Collider& other) {
    ICollidable* collidable = FindCollidable(other.Object());
    if (!collidable) return;
    Engine::Transform& self = GetTransform();
    collidable->OnCollide(self, other.Bounds().ClosestPoint(self.Position()));
}

void PlayerCollider::OnCollisionBegin(const Engine::Collision& collision) {
    // Reading the first contact below needs a non-empty list.
    if (!collision.Collider || collision.Contacts.empty()) return;
    ICollidable* collidable = FindCollidable(collision.Collider->Object());
    if (!collidable) return;
    collidable->OnCollide(GetTransform(), collision.Contacts.front().Point);
}

}  // namespace Vostrel::Scripts::ColliderSystem
