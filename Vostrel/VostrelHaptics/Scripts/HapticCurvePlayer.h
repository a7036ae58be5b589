#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/VostrelHaptics/Scriptables/HapticCurve.h"

namespace VostrelHaptics::Scripts {

// Runs one haptic curve at a time on real time: it starts a continuous
// vibration at the curves' first samples, refreshes it every
// FRAME_COUNT_PER_REFRESH ticks and stops it on the first tick whose
// accumulated time reaches the curve's Duration. State is per application.
//
// A refresh makes the vibration follow the curves: the facade's update is a
// multiplier of the kept intensity and an addend to the kept sharpness, so the
// player hands it the multiplier and addend that bring the parameters it last
// set to the new samples. When the kept intensity is 0 (no multiplier reaches
// a new value) the refresh starts the vibration afresh at the samples instead;
// so does the refresh after one whose device call failed, since the device may
// then hold the old parameters, the new ones or none.
class HapticCurvePlayer {
public:
    static constexpr int FRAME_COUNT_PER_REFRESH = 10;

    static bool IsPlaying();
    // Timer over Duration; 0 when the curve has no positive Duration (or there is none).
    static float NormalizedTime();
    // The running curve, kept after it ends; absent once the asset is destroyed.
    static Scriptables::HapticCurve* CurrentCurve();

    // Starts the curve; while one plays, logs the warning
    // "Haptic Curve is already playing" and drops the new one.
    static void PlayCurve(Scriptables::HapticCurve* curve);
    // Advances the running curve by deltaTime seconds (real time).
    static void TickTimer(float deltaTime);

private:
    static void Refresh();
};

}  // namespace VostrelHaptics::Scripts
