/*
 * Keeps a collider and the physics world in step: enabling adds it, disabling or destruction
 * removes it, and changes of trigger flag or shape are passed on only while it has a record there.
 */
#include "Engine/Physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {

Collider::~Collider() {
    // The stored world is called only if it is still the existing one, since it may be gone by
    // now.
    if (_record && _world && PhysicsWorld::Existing() == _world) _world->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Collider::OnDisable() {
    if (_record && _world) _world->Remove(*this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    if (_record && _world) _world->ColliderChanged(*this);
}

void Collider::MarkShapeChanged() {
    ++_shapeVersion;
    if (_record && _world) _world->ColliderChanged(*this);
}

RigidBody* Collider::AttachedRigidBody() const {
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        if (RigidBody* rb = t->Object().GetComponent<RigidBody>()) {
            // A disabled or inactive body is passed over and the climb goes on to its ancestors.
            if (rb->Enabled() && t->Object().ActiveInHierarchy()) return rb;
        }
    }
    return nullptr;
}

Vector3 Collider::WorldCenter(Vector3 localCenter) const { return GetTransform().TransformPoint(localCenter); }

Vector3 Collider::WorldScale() const {
    Vector3 s = GetTransform().LossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace Engine
