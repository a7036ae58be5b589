#pragma once
#include <cstdint>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

class CameraNoise;

// Where a virtual camera puts the main camera.
struct CameraPose {
    Vector3 Position;
    Quaternion Rotation;
    float FieldOfView = 60;
};

// A camera of the camera rig: it does not draw, it says where the main camera
// should be. After every frame each active virtual camera places its own
// transform:
// - with a follow target, at the target's position plus FollowOffset (in world
//   axes, or turned with the target when FollowOffsetInTargetSpace is set);
//   without one it stays where it is;
// - with a look-at target, turned to face the target's position plus AimOffset
//   (world axes; up kept as close to +y as it can); without one, or when the
//   aim point is where the camera stands, it keeps its rotation.
// The live camera (CameraRig::Live: the active one with the highest Priority)
// then writes that pose to the main camera, shaken by the noise channel on its
// object (CameraNoise) when there is one. Targets are held by handle: a
// destroyed target counts as none.
class VirtualCamera : public Component {
public:
    int Priority = 10;
    Vector3 FollowOffset{0, 0, -10};
    bool FollowOffsetInTargetSpace = false;
    Vector3 AimOffset{0, 0, 0};
    float FieldOfView = 60;

    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow = target; }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt = target; }

    // The noise channel on this camera's object, or nullptr.
    CameraNoise* Noise() const;

    // The pose from the targets as they stand now (no noise). Does not move anything.
    CameraPose ComputePose() const;
    // ComputePose with the noise channel's shake on top: what the main camera receives.
    CameraPose ShakenPose() const;

    // When this camera was last enabled (larger is later); ties of Priority go to the later one.
    std::uint64_t ActivationStamp() const { return _activationStamp; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    Handle<Transform> _follow;
    Handle<Transform> _lookAt;
    std::uint64_t _activationStamp = 0;
};

}  // namespace Engine
