// Makes the library's constraint for each joint once both its bodies are in the world, and breaks it.
#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/FixedJoint.h"
#include "Engine/Physics/Joint.h"
#include "Engine/Physics/PhysicsWorldImpl.h"
#include "Engine/Physics/RigidBody.h"

namespace Engine {

// A joint becomes a library constraint only when its own body and any connected body are in the
// world; otherwise the attempt returns and leaves nothing behind. One world-space frame is built
// at the anchor and stored relative to each body, so the pose at this moment becomes the rest
// pose. Both body records then list the joint, and breaking it undoes the constraint and these
// entries together.
void PhysicsWorld::Impl::TryMakeJoint(JointRecord& j) {
    Joint& joint = *j.Owner;
    RigidBody* own = joint.Body();
    if (!own || !own->_record || !own->_record->InWorld) return;
    BodyRecord* a = own->_record;
    BodyRecord* b = nullptr;
    if (!joint.ConnectedBody.IsUnset()) {
        RigidBody* other = joint.ConnectedBody.Get();
        // A handle that was set but no longer resolves is not the same as an unset one: the joint
        // stays unmade instead of being tied to the world.
        if (!other || !other->_record || !other->_record->InWorld) return;
        b = other->_record;
        if (b == a) {
            // Refused keeps later attempts from logging the same error again.
            if (!j.Refused) Log::Error("Joint: a joint cannot connect a rigid body to itself", &joint);
            j.Refused = true;
            return;
        }
    }
    const Transform& t = joint.GetTransform();
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if (joint.Kind() == Joint::JointKind::Character) {
        const auto& cj = static_cast<const CharacterJoint&>(joint);
        Vector3 x = (t.Rotation() * cj.Axis).Normalized();
        if (x == Vector3{}) x = t.Right();
        Vector3 y = Vector3::ProjectOnPlane(t.Rotation() * cj.SwingAxis, x).Normalized();
        // A swing axis parallel to x projects to zero. Up and forward are perpendicular, so at
        // least one of them gives a usable y.
        if (y == Vector3{}) y = Vector3::ProjectOnPlane(t.Up(), x).Normalized();
        if (y == Vector3{}) y = Vector3::ProjectOnPlane(t.Forward(), x).Normalized();
        Vector3 z = Vector3::Cross(x, y);
        // setValue takes rows, so x, y and z end up as columns, with the twist axis as the frame's
        // own x axis.
        basis.setValue(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    } else {
        basis.setRotation(ToBt(t.Rotation()));
    }
    btTransform frame(basis, ToBt(t.TransformPoint(joint.Anchor)));
    // The cone-twist limit is symmetric about its frame's zero, so an
    // uneven twist range turns this body's frame to the middle of the range.
    btTransform frameA = frame;
    float twistSpan = 0.0f;
    if (joint.Kind() == Joint::JointKind::Character) {
        const auto& cj = static_cast<const CharacterJoint&>(joint);
        const float low = std::min(cj.LowTwistLimit, cj.HighTwistLimit);
        const float high = std::max(cj.LowTwistLimit, cj.HighTwistLimit);
        twistSpan = (high - low) * 0.5f;
        // Limits of -20 and 70 give a span of 45 to each side, with this body's frame turned by
        // -25 degrees about its x axis.
        frameA.setBasis(basis * btMatrix3x3(btQuaternion(btVector3(1, 0, 0), -(low + high) * 0.5f * Math::Deg2Rad)));
    }
    btTransform inA = a->Body->getWorldTransform().inverse() * frameA;
    // The library's fixed body sits at the identity, so the world frame already is its local
    // frame.
    btTransform inB = b ? b->Body->getWorldTransform().inverse() * frame : frame;
    btRigidBody& bodyB = b ? *b->Body : btTypedConstraint::getFixedBody();
    if (joint.Kind() == Joint::JointKind::Character) {
        const auto& cj = static_cast<const CharacterJoint&>(joint);
        auto cone = std::make_unique<btConeTwistConstraint>(*a->Body, bodyB, inA, inB);
        cone->setLimit(std::fabs(cj.Swing1Limit) * Math::Deg2Rad, std::fabs(cj.Swing2Limit) * Math::Deg2Rad,
                       twistSpan * Math::Deg2Rad);
        j.Constraint = std::move(cone);
    } else {
        j.Constraint = std::make_unique<btFixedConstraint>(*a->Body, bodyB, inA, inB);
    }
    // The true turns off collisions between the two linked bodies.
    World->addConstraint(j.Constraint.get(), true);
    j.A = a;
    j.B = b;
    a->Joints.push_back(&j);
    if (b) b->Joints.push_back(&j);
}

// Does nothing for a joint that was never made, so it may be called at any time.
void PhysicsWorld::Impl::BreakJoint(JointRecord& j) {
    if (!j.Constraint) return;
    // The world holds a plain pointer to the constraint, so it must let go before the constraint
    // is destroyed.
    World->removeConstraint(j.Constraint.get());
    j.Constraint.reset();
    for (BodyRecord* b : {j.A, j.B}) {
        if (b) b->Joints.erase(std::remove(b->Joints.begin(), b->Joints.end(), &j), b->Joints.end());
    }
    j.A = j.B = nullptr;
}

}  // namespace Engine
