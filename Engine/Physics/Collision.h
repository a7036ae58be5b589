#pragma once
#include <vector>

#include "Engine/Physics/PhysicsTypes.h"

namespace Engine {

class Collider;
class RigidBody;
class SceneObject;
class Transform;

// A collision contact that began, as seen by one side of it. Handed to
// ContactReceiver::OnCollisionBegin; valid during that call.
struct Collision {
    Engine::Collider* Collider = nullptr;      // the other side's collider
    Engine::RigidBody* RigidBody = nullptr;    // the other side's rigid body, or null when it is static
    Engine::Transform* Transform = nullptr;    // the other side's rigid body's transform, else its collider's
    Engine::SceneObject* Object = nullptr;     // the object of that transform
    Engine::Collider* ThisCollider = nullptr;  // this side's collider
    std::vector<ContactPoint> Contacts;        // at least one; normals point toward this side
};

}  // namespace Engine
