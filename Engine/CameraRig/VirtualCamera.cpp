/*
 * Works out a pose from the follow and look-at targets, stores it on the camera's own transform
 * after each frame, and lets the live camera pass a shaken copy on to the main camera. Enabling
 * and disabling keep the rig's list up to date.
 */
#include "Engine/CameraRig/VirtualCamera.h"

#include "Engine/CameraRig/CameraNoise.h"
#include "Engine/CameraRig/CameraRig.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"

namespace Engine {

namespace {
// Compared with a squared length: an aim point within 1e-6 units gives no usable direction.
constexpr float MIN_AIM_DISTANCE_SQR = 1e-12f;
}

CameraNoise* VirtualCamera::Noise() const { return Object().GetComponent<CameraNoise>(); }

CameraPose VirtualCamera::ComputePose() const {
    const Transform& own = GetTransform();
    CameraPose pose{own.Position(), own.Rotation(), FieldOfView};
    if (const Transform* follow = _follow.Get()) {
        Vector3 offset = FollowOffsetInTargetSpace ? follow->Rotation() * FollowOffset : FollowOffset;
        pose.Position = follow->Position() + offset;
    }
    if (const Transform* lookAt = _lookAt.Get()) {
        // Measured from the followed position, so the follow step has to come first.
        Vector3 direction = lookAt->Position() + AimOffset - pose.Position;
        if (direction.SqrMagnitude() > MIN_AIM_DISTANCE_SQR) pose.Rotation = Quaternion::LookRotation(direction);
    }
    return pose;
}

CameraPose VirtualCamera::ShakenPose() const {
    CameraPose pose = ComputePose();
    if (const CameraNoise* noise = Noise(); noise && noise->IsActiveAndEnabled()) {
        // Moved along the unshaken axes, hence before the rotation is changed.
        pose.Position += pose.Rotation * noise->PositionOffset();
        pose.Rotation = pose.Rotation * Quaternion::Euler(noise->RotationOffset());
    }
    return pose;
}

void VirtualCamera::OnEnable() {
    _activationStamp = CameraRig::Register(this);
}

void VirtualCamera::OnDisable() { CameraRig::Unregister(this); }

void VirtualCamera::OnAfterFrame() {
    CameraPose pose = ComputePose();
    // Stored without shake: a camera with no follow target starts its next pose from this
    // transform, so shake would pile up here.
    GetTransform().SetPositionAndRotation(pose.Position, pose.Rotation);
    if (CameraRig::Live() != this) return;
    Camera* main = Camera::Main();
    if (!main) return;
    CameraPose shaken = ShakenPose();
    main->GetTransform().SetPositionAndRotation(shaken.Position, shaken.Rotation);
    main->FieldOfView = shaken.FieldOfView;
}

}  // namespace Engine
