#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Physics/ContactReceiver.h"

namespace Vostrel::Scripts::ColliderSystem {

class ICollidable;

// Sits on the race car's own object (beside its driving component) and turns
// every trigger or collision contact that begins into one OnCollide call on
// the first collidable of the touched collider's object (only that object is
// searched, not its parents or children). A trigger contact's hit point is
// the point of the other collider's world box nearest to the car; a
// collision's is its first contact point. Contacts that persist or end are
// not reported.
class PlayerCollider : public Engine::Component, public Engine::ContactReceiver {
public:
    // The first component of `object` that is a collidable, in component order; null when none.
    static ICollidable* FindCollidable(const Engine::SceneObject& object);

protected:
    void OnTriggerBegin(Engine::Collider& other) override;
    void OnCollisionBegin(const Engine::Collision& collision) override;
};

}  // namespace Vostrel::Scripts::ColliderSystem
