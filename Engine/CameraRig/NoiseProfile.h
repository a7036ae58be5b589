#pragma once
#include <array>
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// One smooth wave of a noise profile: Amplitude * sin(2 pi (Frequency t) + Phase),
// t in seconds of noise time.
struct NoiseWave {
    float Frequency = 1;  // cycles per second at a frequency gain of 1
    float Amplitude = 1;  // units (position) or degrees (rotation) at an amplitude gain of 1
    float Phase = 0;      // radians
};

// The shape of a camera's shake: for each of the six axes (position x, y, z in
// the camera's own space, rotation about x, y, z in degrees) a sum of waves.
// The noise is a pure function of time, so the same noise time always gives the
// same offsets.
class NoiseProfile : public Asset {
public:
    std::array<std::vector<NoiseWave>, 3> PositionWaves;
    std::array<std::vector<NoiseWave>, 3> RotationWaves;

    Vector3 PositionAt(double time) const;
    Vector3 RotationAt(double time) const;  // Euler degrees

    // Fills this profile with the rig's six-dimensional shake: every axis moves,
    // each with two waves of unrelated frequencies so the shake never repeats visibly.
    void UseSixDimensionalShake();
};

}  // namespace Engine
