#pragma once
#include "Engine/Physics/Joint.h"

namespace Engine {

// A ball joint with limits, for ragdoll limbs: the body swings in a cone
// around Axis and twists about it, from LowTwistLimit to HighTwistLimit
// (degrees, right-handed about Axis; the swing limits are taken about the
// axes turned to the middle of that range).
class CharacterJoint : public Joint {
public:
    Vector3 Axis{1, 0, 0};       // twist axis, local to this object
    Vector3 SwingAxis{0, 1, 0};  // local
    float LowTwistLimit = -20.0f;
    float HighTwistLimit = 70.0f;
    float Swing1Limit = 40.0f;  // about SwingAxis
    float Swing2Limit = 40.0f;  // about the third axis

    JointKind Kind() const override { return JointKind::Character; }
};

}  // namespace Engine
