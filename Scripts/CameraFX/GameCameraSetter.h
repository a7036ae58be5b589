#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Scripts/CameraFX/NosCameraSetter.h"

namespace CameraFX {

// Reframes the follow camera on its object when the car first hits a wall:
// follow offset and aim offset move linearly to CameraFollowOffset and
// TrackedObjectOffset over 0.6 s of game time, and CameraFollowOffset becomes
// the framing the nitro effect returns to. Later wall hits change nothing.
// The tweens die with the camera.
class GameCameraSetter : public Engine::Component {
public:
    static constexpr float REFRAME_DURATION = 0.6f;
    static constexpr const char* NO_CAMERA_ERROR = "GameCameraSetter has no follow camera on its object";
    static constexpr const char* NO_NOS_CAMERA_ERROR =
        "GameCameraSetter has no nitro camera; nitro keeps returning to its old framing";

    Engine::Vector3 CameraFollowOffset;
    Engine::Vector3 TrackedObjectOffset;
    Engine::Handle<NosCameraSetter> NosCamera;

    // Called from scene data when the car hits a wall; only the first call acts.
    void OnHitWall();

protected:
    void OnCreate() override;

private:
    bool _hitWall = false;
    // The follow camera; its follow offset and aim offset are the follow and aim stages.
    Engine::Handle<Engine::VirtualCamera> _camera;
};

}  // namespace CameraFX
