#pragma once
#include "Engine/Math/Vector3.h"

namespace Engine {

class Collider;
class RigidBody;
class Transform;

// What a ray or sphere cast met. The pointers are valid for the frame the
// query ran in; keep a Handle to hold on to one longer.
struct RaycastHit {
    Vector3 Point;                         // world point of the hit
    Vector3 Normal;                        // surface normal there
    float Distance = 0;                    // from the query's origin along its direction
    Engine::Collider* Collider = nullptr;  // the collider hit
    // The hit collider's rigid body's transform, or the collider's own when it has no rigid body.
    Engine::Transform* Transform = nullptr;
    Engine::RigidBody* RigidBody = nullptr;  // the rigid body the collider belongs to, or null
};

}  // namespace Engine
