#pragma once
// Private to Engine/Physics: the one header that includes the physics
// library. It holds the records that tie the library's objects to our
// components, and the conversions between the two kinds of vectors.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class Collider;
class RigidBody;
class Joint;
struct BodyRecord;
struct ColliderRecord;
struct TransformEntry;

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 position, Quaternion rotation) { return btTransform(ToBt(rotation), ToBt(position)); }

// What the user pointer of every collision object of ours points at: the
// typed back-reference to the component behind it.
struct PhysicsRef {
    ColliderRecord* Collider = nullptr;  // set on a collider's own object (static or trigger)
    BodyRecord* Body = nullptr;          // set on a rigid body's object
};

inline PhysicsRef* RefOf(const btCollisionObject* object) {
    return object ? static_cast<PhysicsRef*>(object->getUserPointer()) : nullptr;
}

struct ColliderRecord {
    Engine::Collider* Owner = nullptr;  // valid while the record exists
    Handle<Engine::Collider> Self;
    std::uint64_t Seq = 0;  // order of entry into the world

    // The shape, built from the collider's parameters and world scale.
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btTriangleMesh> Mesh;
    bool Built = false;
    std::uint32_t ShapeVersion = 0;
    Vector3 ShapeScale;
    bool ShapeAsHull = false;  // a triangle mesh used as its hull on a moving body

    // Where it lives: on a body (solid: in the body's shape; trigger: its own
    // object following the body) or on its own static object.
    BodyRecord* Body = nullptr;
    bool Trigger = false;
    bool InSolids = false;
    int ChildIndex = -1;
    bool LocalIdentity = false;  // on the body's own object with no centre offset
    std::unique_ptr<btCollisionObject> Object;
    bool ObjectInWorld = false;

    PhysicsRef Ref;
    std::uint64_t SyncedVersion = ~std::uint64_t{0};
    TransformEntry* Entry = nullptr;  // the watch on its transform
    bool CheckQueued = false;         // waiting to be looked at in the next refresh
};

struct JointRecord {
    Engine::Joint* Owner = nullptr;
    Handle<Engine::Joint> Self;
    std::uint64_t Seq = 0;
    std::unique_ptr<btTypedConstraint> Constraint;
    BodyRecord* A = nullptr;
    BodyRecord* B = nullptr;
    bool Refused = false;  // logged once: the joint cannot be made as configured
};

struct BodyRecord {
    Engine::RigidBody* Owner = nullptr;
    Handle<Engine::RigidBody> Self;
    std::uint64_t Seq = 0;

    std::unique_ptr<btRigidBody> Body;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btEmptyShape> Empty;
    std::vector<ColliderRecord*> Solids;    // in entry order
    std::vector<ColliderRecord*> Triggers;  // own objects following this body
    std::vector<ColliderRecord*> Members;   // every collider that belongs to it, shaped or not
    std::vector<JointRecord*> Joints;

    bool InWorld = false;
    bool ShapeDirty = true;
    bool Kinematic = false;
    bool HasShape = false;  // false: no solid collider, takes part in no contact
    bool MovedThisStep = false;
    std::uint64_t SyncedVersion = ~std::uint64_t{0};
    float DampingStep = -1, DampingDrag = -1, DampingAngular = -1;
    // Work lists of the world it waits in (each flag: in that list now).
    TransformEntry* Entry = nullptr;
    bool CheckQueued = false;    // rebuild or teleport check in the next refresh
    bool MoveQueued = false;     // a MovePosition / MoveRotation to apply
    bool DampingQueued = false;  // drag to convert again
    bool WriteQueued = false;    // pose to write back after this step
    bool Swept = false;          // in the world's list of bodies swept before each step

    PhysicsRef Ref;
};

}  // namespace Engine
