/*
 * Moves the follow camera to a new framing on the first wall hit and hands that framing to the
 * nitro camera. Two parallel tweens drive the follow and aim offsets, each starting from the value
 * the camera has at that time. The latch is set before anything else, so a hit without a camera
 * also uses up the one reframing.
 */
#include "Scripts/CameraFX/GameCameraSetter.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"

namespace CameraFX {

void GameCameraSetter::OnCreate() {
    _camera = Object().GetComponent<Engine::VirtualCamera>();
    if (!_camera.Get()) Engine::Log::Error(NO_CAMERA_ERROR, this);
}

void GameCameraSetter::OnHitWall() {
    if (_hitWall) return;
    _hitWall = true;
    if (Engine::VirtualCamera* camera = _camera.Get()) {
        // The tweens outlive this call, so they hold a handle and check it at each use.
        Engine::Handle<Engine::VirtualCamera> h(camera);
        Engine::Tweens::To([h] { return h.Get() ? h.Get()->FollowOffset : Engine::Vector3(); },
                           [h](Engine::Vector3 v) {
                               if (Engine::VirtualCamera* c = h.Get()) c->FollowOffset = v;
                           },
                           CameraFollowOffset, REFRAME_DURATION)
            .SetEase(Engine::Ease::Linear)
            .BindTo(camera);
        Engine::Tweens::To([h] { return h.Get() ? h.Get()->AimOffset : Engine::Vector3(); },
                           [h](Engine::Vector3 v) {
                               if (Engine::VirtualCamera* c = h.Get()) c->AimOffset = v;
                           },
                           TrackedObjectOffset, REFRAME_DURATION)
            .SetEase(Engine::Ease::Linear)
            .BindTo(camera);
    }
    // Done even without a follow camera, and at once, not when the tweens end.
    if (NosCameraSetter* nos = NosCamera.Get()) {
        nos->SetDefaultOffset(CameraFollowOffset);
    } else {
        Engine::Log::Error(NO_NOS_CAMERA_ERROR, this);
    }
}

}  // namespace CameraFX
