/*
 * Hands two transforms to a virtual camera as its follow and look-at targets. OnCreate has to find
 * the camera before OnFirstFrame applies the assets; without a camera the setters do nothing. The
 * asset overloads unwrap the value and forward it to the transform overloads, which alone touch
 * the camera.
 */
#include "Vostrel/Scripts/Utilities/CameraTargetAssigner.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::Utilities {

void CameraTargetAssigner::OnCreate() {
    _virtualCamera = Object().GetComponent<Engine::VirtualCamera>();
    if (!_virtualCamera) Engine::Log::Error(NO_VIRTUAL_CAMERA_ERROR, &Object());
}

void CameraTargetAssigner::OnFirstFrame() {
    // An unset asset is skipped here, so the camera keeps its present target; calling the setter
    // with null would pass null on to the camera.
    if (const ReferenceValue::TransformRef* body = BodyTarget.Get()) SetBodyTarget(body);
    if (const ReferenceValue::TransformRef* aim = AimTarget.Get()) SetAimTarget(aim);
}

void CameraTargetAssigner::SetBodyTarget(const ReferenceValue::TransformRef* target) {
    SetBodyTarget(target ? target->Value() : nullptr);
}

void CameraTargetAssigner::SetBodyTarget(Engine::Transform* target) {
    if (Engine::VirtualCamera* cam = _virtualCamera.Get()) cam->SetFollow(target);
}

void CameraTargetAssigner::SetAimTarget(const ReferenceValue::TransformRef* target) {
    SetAimTarget(target ? target->Value() : nullptr);
}

void CameraTargetAssigner::SetAimTarget(Engine::Transform* target) {
    if (Engine::VirtualCamera* cam = _virtualCamera.Get()) cam->SetLookAt(target);
}

}  // namespace Vostrel::Scripts::Utilities
