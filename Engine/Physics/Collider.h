#pragma once
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class RigidBody;
class PhysicsWorld;
struct ColliderRecord;

// Base of the shapes objects collide with. A collider is in the physics world
// while it is active and enabled. It belongs to the rigid body on its own
// object or its nearest ancestor (the nearest one that is in the world), and
// moves with it; with none it is static. The transform's world scale applies
// to its shape. A trigger gets no contact response: things pass through it
// and it reports trigger contacts.
class Collider : public Component {
public:
    enum class ShapeKind { Box, Sphere, ConvexMesh, TriangleMesh };

    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);

    // The rigid body this collider belongs to: the nearest enabled one on its
    // object or an ancestor; null when the collider is static.
    RigidBody* AttachedRigidBody() const;

    // World-space axis-aligned box around the shape (from the transform as it is now).
    virtual Engine::Bounds Bounds() const = 0;
    // The point of the shape nearest to `point`; `point` itself when it is
    // inside (for a triangle mesh: the nearest point of its surface).
    virtual Vector3 ClosestPoint(Vector3 point) const = 0;
    virtual ShapeKind Kind() const = 0;

    // Bumped by every change of the shape's own parameters.
    std::uint32_t ShapeVersion() const { return _shapeVersion; }
    bool InWorld() const { return _record != nullptr; }

    // World placement of the shape's centre (transform point of the local centre, transform rotation).
    Vector3 WorldCenter(Vector3 localCenter) const;
    // Absolute world scale of the transform.
    Vector3 WorldScale() const;

protected:
    Collider() = default;
    void OnEnable() override;
    void OnDisable() override;
    void MarkShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    std::uint32_t _shapeVersion = 0;
    ColliderRecord* _record = nullptr;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
