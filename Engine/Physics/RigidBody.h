#pragma once
#include <optional>

#include "Engine/Core/Component.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/PhysicsTypes.h"

namespace Engine {

class PhysicsWorld;
struct BodyRecord;

// A body moved by the physics world. It is in the world while it is active and
// enabled, carrying the colliders of its object and of descendants that have
// no nearer rigid body; its centre of mass is the transform's origin.
// A dynamic body is moved by the world, which writes its transform after each
// step; writing the transform teleports it (its velocity is kept). A
// kinematic body is moved only by its transform (or MovePosition /
// MoveRotation) and pushes dynamic bodies without being pushed. The velocity
// starts at zero each time the body enters the world (or at what was set
// while it was out).
class RigidBody : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    float Mass() const { return _mass; }
    // Values at or below zero (or NaN) are raised to a tiny positive mass; at most 1e9.
    void SetMass(float mass);
    // Linear damping per second: each step the velocity is divided by (1 + step x drag).
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 velocity);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    bool IsKinematic() const { return _kinematic; }
    // Switching either way stops the body.
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    RigidBodyConstraints Constraints() const { return _constraints; }
    // Frozen axes (world axes). The velocity on a frozen axis is dropped at once.
    void SetConstraints(RigidBodyConstraints constraints);
    CollisionDetectionMode CollisionDetection() const { return _detection; }
    void SetCollisionDetection(CollisionDetectionMode mode);

    // Where the body is: the transform's world position and rotation.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Kinematic: moves the body to the pose during the next step, pushing what
    // it meets (the transform follows after that step). Dynamic: a teleport at the next step.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // No effect on kinematic bodies or bodies out of the world. Wakes the body.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force on the body plus the torque about its centre.
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, whose strength falls off linearly from
    // `force` at the centre to 0 at `radius` (a radius of 0 or less reaches
    // everywhere at full strength; beyond the radius nothing). Distance and
    // direction are taken from the centre moved down by `upwardsModifier` to
    // the body's centre; a body exactly at that point is pushed straight up.
    void AddExplosionForce(float force, Vector3 centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool InWorld() const { return _record != nullptr; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float _mass = PhysicsSettings::DEFAULT_MASS;
    float _drag = PhysicsSettings::DEFAULT_DRAG;
    float _angularDrag = PhysicsSettings::DEFAULT_ANGULAR_DRAG;
    bool _kinematic = false;
    bool _useGravity = true;
    RigidBodyConstraints _constraints = RigidBodyConstraints::None;
    CollisionDetectionMode _detection = CollisionDetectionMode::Discrete;
    std::optional<Vector3> _velocity;         // set while out of the world; applied on entry
    std::optional<Vector3> _angularVelocity;
    std::optional<Vector3> _movePosition;
    std::optional<Quaternion> _moveRotation;
    BodyRecord* _record = nullptr;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
