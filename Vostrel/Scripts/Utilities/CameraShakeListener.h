#pragma once
#include <vector>

#include "Engine/CameraRig/CameraNoise.h"
#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/Utilities/CameraShakeSource.h"

namespace Vostrel::Scripts::Utilities {

// On a virtual camera: answers the shakes of its sources by setting the noise
// channel's gains and letting them die away (out-quadratic, game time).
// Overlapping shakes each keep writing the gains until they end.
class CameraShakeListener : public Engine::Component {
public:
    static constexpr const char* NO_VIRTUAL_CAMERA_ERROR =
        "The shake listener needs a virtual camera of the camera rig on its object";
    static constexpr const char* NO_NOISE_CHANNEL_ERROR =
        "Please make sure there is a valid noise channel on this virtual camera";
    static constexpr const char* NO_NOISE_PROFILE_ERROR =
        "Please select the rig's six-dimensional shake profile as the noise profile of this noise channel";

    std::vector<Engine::Handle<CameraShakeSource>> Sources;

    // Sets the gains to amp and freq, then tweens each to 0 over duration
    // seconds. Does nothing without a noise channel.
    virtual void OnShake(float amp, float freq, float duration);
    void SetAmplitude(float amp);
    void SetFrequency(float freq);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::VirtualCamera> _virtualCamera;
    Engine::Handle<Engine::CameraNoise> _noiseChannel;
};

}  // namespace Vostrel::Scripts::Utilities
