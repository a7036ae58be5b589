#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/PostProcessProfile.h"
#include "Engine/Render/PostProcessVolume.h"
#include "Engine/Tween/TweenHandle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace CameraFX {

// Pulses the post-processing volume on its object when nitro starts: motion
// blur 0 -> 0.5 over 0.4 s and back to 0 over 0.6 s, lens distortion
// 0 -> -0.1 -> 0 the same way, on game time with the default ease. A new start
// cuts a running pulse where it stands and starts again from 0. A profile
// without one of the two effects is reported at creation and that pulse is
// skipped. The pulses die with the volume.
//
// The profile is an asset that outlives the scene: when the component is
// disabled (its scene ending among other things) or the application quits,
// a pulse still running is stopped and its setting put back at rest (0), so
// the next race does not start blurred.
class NosPostProcessFX : public Engine::Component {
public:
    static constexpr float RISE_DURATION = 0.4f;
    static constexpr float FALL_DURATION = 0.6f;
    static constexpr float BLUR_PEAK = 0.5f;
    static constexpr float LENS_PEAK = -0.1f;
    static constexpr const char* NO_VOLUME_ERROR = "NosPostProcessFX has no post-processing volume with a profile";
    static constexpr const char* NO_MOTION_BLUR_ERROR = "NosPostProcessFX: the profile has no motion blur; its pulse is off";
    static constexpr const char* NO_LENS_DISTORTION_ERROR =
        "NosPostProcessFX: the profile has no lens distortion; its pulse is off";
    static constexpr const char* NO_NOS_FLAG_ERROR = "NosPostProcessFX has no nitro flag";

    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsNosActive;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    void OnNosChanged();
    // Stops the running pulses and puts their settings back at 0.
    void PutBackAtRest();

    Engine::Handle<Engine::PostProcessVolume> _volume;
    Engine::Handle<Engine::MotionBlur> _motionBlur;
    Engine::Handle<Engine::LensDistortion> _lensDistortion;
    Engine::TweenHandle _blurTween;
    Engine::TweenHandle _lensTween;
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> _listening;
};

}  // namespace CameraFX
