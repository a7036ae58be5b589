#pragma once
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/TweenHandle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace CameraFX {

// Pulls the follow camera on its object to a nitro framing when nitro starts
// and brings it back: the pull takes 0.2 s (out-quadratic); FXDuration - 0.3 s
// after it completes the follow offset returns over 0.3 s (in-quadratic) to
// the default offset as it stood when that nitro started. All on real time,
// so slow motion does not stretch it. The nitro framing is
// TargetFollowOffsetBeforeHitObstacle until the first obstacle hit, then
// TargetFollowOffsetAfterHitObstacle.
//
// A new start cuts only a pull still running (its return is then never
// scheduled); returns already scheduled or running go on toward their own
// targets. Offset tweens update in the order they were started, so when two
// overlap the later one's value stands. The pull, the pending return and the
// return tween die with the follow camera.
class NosCameraSetter : public Engine::Component {
public:
    static constexpr float PULL_DURATION = 0.2f;
    static constexpr float RETURN_DURATION = 0.3f;
    static constexpr const char* NO_CAMERA_ERROR = "NosCameraSetter has no follow camera on its object";
    static constexpr const char* NO_NOS_FLAG_ERROR = "NosCameraSetter has no nitro flag";

    Engine::Vector3 TargetFollowOffsetBeforeHitObstacle;
    Engine::Vector3 TargetFollowOffsetAfterHitObstacle;
    // Seconds from the nitro start to the end of the return, less 0.2 s.
    float FXDuration = 2.0f;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsNosActive;

    // Called from scene data when the car hits an obstacle; never undone.
    void OnHitObstacle() { _hitObstacle = true; }
    // Where later nitro pulls return to.
    void SetDefaultOffset(Engine::Vector3 offset) { _defaultOffset = offset; }
    Engine::Vector3 DefaultOffset() const { return _defaultOffset; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnNosChanged();

    Engine::Handle<Engine::VirtualCamera> _followStage;
    Engine::Vector3 _defaultOffset;
    Engine::TweenHandle _cameraTween;
    bool _hitObstacle = false;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> _listening;
};

}  // namespace CameraFX
