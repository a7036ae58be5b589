/*
 * Enters a joint into the current physics world when enabled and takes it out when disabled or
 * destroyed, provided it has a record there.
 */
#include "Engine/Physics/Joint.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {

Joint::~Joint() {
    if (_record && _world && PhysicsWorld::Existing() == _world) _world->Remove(*this);
}

RigidBody* Joint::Body() const { return Object().GetComponent<RigidBody>(); }

void Joint::OnEnable() { PhysicsWorld::Current().Add(*this); }

void Joint::OnDisable() {
    if (_record && _world) _world->Remove(*this);
}

}  // namespace Engine
