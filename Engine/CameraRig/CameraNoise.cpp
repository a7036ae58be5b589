/*
 * Accumulates a noise clock frame by frame and samples the profile at it on demand; reading the
 * offsets changes nothing.
 */
#include "Engine/CameraRig/CameraNoise.h"

#include <cmath>

#include "Engine/Core/Time.h"

namespace Engine {

Vector3 CameraNoise::PositionOffset() const {
    const NoiseProfile* p = Profile.Get();
    if (!p || !std::isfinite(AmplitudeGain)) return {};
    return p->PositionAt(_time) * AmplitudeGain;
}

Vector3 CameraNoise::RotationOffset() const {
    const NoiseProfile* p = Profile.Get();
    if (!p || !std::isfinite(AmplitudeGain)) return {};
    return p->RotationAt(_time) * AmplitudeGain;
}

void CameraNoise::OnFrame() {
    double step = static_cast<double>(Time::Delta()) * FrequencyGain;
    // A NaN or infinite step is dropped, since adding it once would spoil the clock for good.
    if (std::isfinite(step)) _time += step;
}

}  // namespace Engine
