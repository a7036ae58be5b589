#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class RigidBody;
class PhysicsWorld;
struct JointRecord;

// Base of the joints. A joint sits on an object with a rigid body and ties it
// to ConnectedBody (or, when that is unset, to the point in the world where
// the anchor is). It takes effect while it is active and enabled and both
// bodies are in the world; the anchor, axes and connected body are read when
// it takes effect. Bodies tied by a joint do not collide with each other.
class Joint : public Component {
public:
    enum class JointKind { Character, Fixed };

    ~Joint() override;

    Handle<RigidBody> ConnectedBody;
    // Anchor point in this object's local space.
    Vector3 Anchor;

    // The rigid body on this joint's own object, or null.
    RigidBody* Body() const;
    virtual JointKind Kind() const = 0;
    bool InWorld() const { return _record != nullptr; }

protected:
    Joint() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    JointRecord* _record = nullptr;
    PhysicsWorld* _world = nullptr;
};

}  // namespace Engine
