#pragma once
#include "Engine/CameraRig/NoiseProfile.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// The noise channel of a virtual camera (on the same scene object): shakes the
// camera by its profile. The amplitude gain scales the offsets; the frequency
// gain scales how fast noise time runs, so changing it never makes the shake
// jump. Noise time advances by the frame's game delta while the channel is
// active, starting at 0: the same frames always give the same shake.
class CameraNoise : public Component {
public:
    Handle<NoiseProfile> Profile;
    float AmplitudeGain = 1;
    float FrequencyGain = 1;

    // Offsets at the current noise time; zero without a profile.
    Vector3 PositionOffset() const;  // in the camera's own space
    Vector3 RotationOffset() const;  // Euler degrees
    double NoiseTime() const { return _time; }

protected:
    void OnFrame() override;

private:
    double _time = 0;
};

}  // namespace Engine
