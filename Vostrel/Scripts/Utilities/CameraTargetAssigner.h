#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"

namespace Vostrel::Scripts::Utilities {

// On a virtual camera: points its follow and look-at targets at the transforms
// held in two value assets. The assets are read once, before the first frame;
// later writes to them are not followed.
class CameraTargetAssigner : public Engine::Component {
public:
    static constexpr const char* NO_VIRTUAL_CAMERA_ERROR =
        "The camera target assigner needs a virtual camera of the camera rig on its object";

    Engine::Handle<ReferenceValue::TransformRef> BodyTarget;
    Engine::Handle<ReferenceValue::TransformRef> AimTarget;

    void SetBodyTarget(const ReferenceValue::TransformRef* target);
    void SetBodyTarget(Engine::Transform* target);
    void SetAimTarget(const ReferenceValue::TransformRef* target);
    void SetAimTarget(Engine::Transform* target);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    Engine::Handle<Engine::VirtualCamera> _virtualCamera;
};

}  // namespace Vostrel::Scripts::Utilities
