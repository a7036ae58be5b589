#pragma once
#include "Engine/Physics/Joint.h"

namespace Engine {

// Holds the body at the pose it had, relative to the connected body (or the
// world), when the joint took effect.
class FixedJoint : public Joint {
public:
    JointKind Kind() const override { return JointKind::Fixed; }
};

}  // namespace Engine
