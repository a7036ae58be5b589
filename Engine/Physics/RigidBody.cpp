/*
 * Holds a body's settings and passes them, with its motion requests, to the Bullet body that
 * exists while the component is in the physics world. OnEnable and OnDisable enter and leave that
 * world; a null _record means the body is out of it. Settings are stored in the component first,
 * and the world is told only when a record exists. Velocities set while out wait in optionals,
 * whereas forces and torques are dropped. Move requests are stored for the world's next step, but
 * velocities and forces go straight to the Bullet body.
 */
#include "Engine/Physics/RigidBody.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Physics/BulletBridge.h"
#include "Engine/Physics/PhysicsWorld.h"

namespace Engine {
namespace {

// Zero must stay out of reach, since Bullet treats a body of zero mass as static.
constexpr float MIN_MASS = 1e-7f;
constexpr float MAX_MASS = 1e9f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Guards the vector inputs: one NaN or infinity passed to Bullet would spread through the body's
// later state.
bool FiniteOrLog(Vector3 v, const RigidBody* context) {
    if (Finite(v)) return true;
    Log::Error("RigidBody: a force, velocity or position must be finite; ignored", context);
    return false;
}

}  // namespace

RigidBody::~RigidBody() {
    // _world is only compared until it is known to be the existing world, so a body that outlives
    // its world does not call into it.
    if (_record && _world && PhysicsWorld::Existing() == _world) _world->Remove(*this);
}

void RigidBody::OnEnable() { PhysicsWorld::Current().Add(*this); }

void RigidBody::OnDisable() {
    if (_record && _world) _world->Remove(*this);
}

void RigidBody::SetMass(float mass) {
    _mass = mass > MIN_MASS ? mass : MIN_MASS;  // NaN too
    if (_mass > MAX_MASS) _mass = MAX_MASS;
    if (_record) _world->BodyChanged(*this);
}

void RigidBody::SetDrag(float drag) {
    // The comparison is false for NaN, so NaN becomes 0 just as negative values do.
    _drag = drag > 0 ? drag : 0;
    if (_record) _world->DragChanged(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    _angularDrag = drag > 0 ? drag : 0;
    if (_record) _world->DragChanged(*this);
}

Vector3 RigidBody::Velocity() const {
    if (_record) return FromBt(_record->Body->getLinearVelocity());
    return _velocity.value_or(Vector3{});
}

void RigidBody::SetVelocity(Vector3 velocity) {
    if (!FiniteOrLog(velocity, this)) return;
    if (!_record) {
        _velocity = velocity;
        return;
    }
    btRigidBody& b = *_record->Body;
    // The linear factor is 0 on a locked axis, which removes that part of the velocity.
    b.setLinearVelocity(ToBt(velocity) * b.getLinearFactor());
    // A sleeping body would not move with its new velocity, so it is woken; a zero velocity leaves
    // it asleep.
    if (!_kinematic && velocity != Vector3{}) b.activate(true);
}

Vector3 RigidBody::AngularVelocity() const {
    if (_record) return FromBt(_record->Body->getAngularVelocity());
    return _angularVelocity.value_or(Vector3{});
}

void RigidBody::SetAngularVelocity(Vector3 velocity) {
    if (!FiniteOrLog(velocity, this)) return;
    if (!_record) {
        _angularVelocity = velocity;
        return;
    }
    btRigidBody& b = *_record->Body;
    b.setAngularVelocity(ToBt(velocity) * b.getAngularFactor());
    if (!_kinematic && velocity != Vector3{}) b.activate(true);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_kinematic == kinematic) return;
    _kinematic = kinematic;
    // A pending move means a push for a kinematic body but a teleport for a dynamic one, so it
    // must not survive the switch.
    _movePosition.reset();
    _moveRotation.reset();
    if (_record) _world->BodyChanged(*this);
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (_record) {
        _world->BodyChanged(*this);
        // A sleeping body would otherwise hang where it is after gravity changes.
        if (!_kinematic) _record->Body->activate(true);
    }
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    _constraints = constraints;
    if (_record) _world->BodyChanged(*this);
}

void RigidBody::SetCollisionDetection(CollisionDetectionMode mode) {
    _detection = mode;
    if (_record) _world->BodyChanged(*this);
}

Vector3 RigidBody::Position() const { return GetTransform().Position(); }
Quaternion RigidBody::Rotation() const { return GetTransform().Rotation(); }

void RigidBody::MovePosition(Vector3 position) {
    if (!FiniteOrLog(position, this)) return;
    // Only the latest position is kept; a pending rotation is separate and stays.
    _movePosition = position;
    if (_record) _world->MoveRequested(*this);
}

void RigidBody::MoveRotation(Quaternion rotation) {
    if (!std::isfinite(rotation.x) || !std::isfinite(rotation.y) || !std::isfinite(rotation.z) ||
        !std::isfinite(rotation.w)) {
        Log::Error("RigidBody: a force, velocity or position must be finite; ignored", this);
        return;
    }
    _moveRotation = Quaternion::Normalize(rotation);
    if (_record) _world->MoveRequested(*this);
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (!FiniteOrLog(force, this) || !_record || _kinematic) return;
    btRigidBody& b = *_record->Body;
    btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        // Multiplying by mass cancels Bullet's division by it: acceleration 3 on mass 2 gives
        // force 6, and 6 / 2 is 3 again.
        case ForceMode::Acceleration: b.applyCentralForce(f * _mass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.applyCentralImpulse(f * _mass); break;
    }
    b.activate(true);
}

void RigidBody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!FiniteOrLog(torque, this) || !_record || _kinematic) return;
    btRigidBody& b = *_record->Body;
    btVector3 t = ToBt(torque);
    // Acceleration and velocity change ignore the inertia: turn them into a
    // torque or impulse through the inertia tensor.
    btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
    // The matrix is the inverse inertia, which has no inverse when an axis has zero inverse
    // inertia.
    bool invertible = std::fabs(inertia.determinant()) > 1e-20f;
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::Acceleration:
            // Inverting gives the inertia back: with 0.5 on each diagonal entry, acceleration 3
            // needs torque 6. Without an inverse no torque is applied.
            if (invertible) b.applyTorque(inertia.inverse() * t);
            break;
        case ForceMode::VelocityChange:
            // Written straight to the velocity, so this mode needs no inertia and works even when
            // the matrix cannot be inverted.
            b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor());
            break;
    }
    b.activate(true);
}

void RigidBody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (!FiniteOrLog(force, this) || !FiniteOrLog(position, this) || !_record || _kinematic) return;
    Vector3 arm = position - GetTransform().Position();
    AddForce(force, mode);
    // A force whose line passes through the centre has a zero cross product and adds no spin.
    AddTorque(Vector3::Cross(arm, force), mode);
}

void RigidBody::AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier, ForceMode mode) {
    if (!std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) {
        Log::Error("RigidBody: a force, velocity or position must be finite; ignored", this);
        return;
    }
    if (!FiniteOrLog(centre, this) || !_record || _kinematic) return;
    Vector3 from = centre - Vector3{0, upwardsModifier, 0};
    Vector3 offset = GetTransform().Position() - from;
    float distance = offset.Magnitude();
    float strength = force;
    if (radius > 0) {
        if (distance > radius) return;
        // With force 100 and radius 10, a body 4 away gets 60; at exactly 10 it gets 0 but is
        // still woken by AddForce.
        strength = force * (1.0f - distance / radius);
    }
    Vector3 dir = distance > 1e-6f ? offset / distance : Vector3::Up();
    AddForce(dir * strength, mode);
}

void RigidBody::Sleep() {
    if (!_record || _kinematic) return;
    btRigidBody& b = *_record->Body;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // Unlike setActivationState, this call sets the state whatever the current one is. The
    // velocities are cleared first so that no old motion resumes on waking.
    b.forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    if (!_record || _kinematic) return;
    _record->Body->activate(true);
}

bool RigidBody::IsSleeping() const {
    if (!_record || _kinematic) return false;
    return _record->Body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace Engine
