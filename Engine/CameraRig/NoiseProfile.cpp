/*
 * Computes a camera's shake as sums of sine waves, one sum per axis, from the wave tables and the
 * given time alone.
 */
#include "Engine/CameraRig/NoiseProfile.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {

float Sum(const std::vector<NoiseWave>& waves, double time) {
    double total = 0;
    for (const NoiseWave& w : waves) {
        // The cycle count is reduced to its fraction first, so long runs keep their precision.
        double cycles = static_cast<double>(w.Frequency) * time;
        // At 3.1 cycles per second and 10.5 seconds, 32.55 cycles become 0.55. Floor rounds down,
        // so a negative count such as -0.25 becomes 0.75, the same point of the wave.
        cycles -= std::floor(cycles);
        total += w.Amplitude * std::sin(2.0 * std::numbers::pi * cycles + w.Phase);
    }
    return static_cast<float>(total);
}

}  // namespace

Vector3 NoiseProfile::PositionAt(double time) const {
    return {Sum(PositionWaves[0], time), Sum(PositionWaves[1], time), Sum(PositionWaves[2], time)};
}

Vector3 NoiseProfile::RotationAt(double time) const {
    return {Sum(RotationWaves[0], time), Sum(RotationWaves[1], time), Sum(RotationWaves[2], time)};
}

// Replaces any waves already set. Amplitudes add up, so position x stays within 0.060 + 0.025 =
// 0.085 units at a gain of 1.
void NoiseProfile::UseSixDimensionalShake() {
    PositionWaves = {{
        {{3.1f, 0.060f, 0.0f}, {7.3f, 0.025f, 1.3f}},
        {{2.7f, 0.060f, 2.1f}, {6.1f, 0.025f, 0.4f}},
        {{1.9f, 0.030f, 4.0f}, {5.3f, 0.012f, 2.9f}},
    }};
    RotationWaves = {{
        {{2.3f, 0.40f, 0.7f}, {5.9f, 0.15f, 3.3f}},
        {{1.7f, 0.40f, 5.1f}, {6.7f, 0.15f, 1.9f}},
        {{2.9f, 0.25f, 2.6f}, {4.7f, 0.10f, 0.2f}},
    }};
}

}  // namespace Engine
