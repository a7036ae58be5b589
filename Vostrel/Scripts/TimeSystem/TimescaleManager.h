#pragma once

namespace Vostrel::Scripts::TimeSystem {

// The one writer of the global time scale and the physics step length, which
// always follows the scale (step = PHYSICS_STEP_PER_SCALE x scale).
//
// Changes run as tweens and delayed calls that belong to no scene object:
// they run to their end across scene loads. Several changes may run at once;
// each writes the scale at its steps and the one that ends last leaves its
// target. A tween always ends exactly on its target. Only a direct
// SetTimescale ends them: the scale it sets is the one that stays.
class TimescaleManager {
public:
    TimescaleManager() = delete;

    static constexpr float PHYSICS_STEP_PER_SCALE = 0.02f;

    // Sets the scale and the physics step (newScale x 0.02) and ends every
    // change, slow motion and freeze still running, so none of them writes
    // the scale afterwards. A scale that is negative or not a finite number is
    // refused with the error "Time scale must be a finite number of at least 0"
    // and changes nothing (what runs keeps running).
    static void SetTimescale(float newScale);

    // Tweens the scale from its current value to the target (out-quadratic,
    // on game time, so lowering the scale also slows the change down). A
    // change to 0, or one started at scale 0, runs on real time: it lands on
    // its target after its duration. A target that is negative or not a
    // finite number is refused with the SetTimescale error; a negative
    // duration counts as 0.
    static void ChangeTimescale(float targetTimescale, float transitionDurationInSeconds);

    // Dips from the return scale (the current scale, or 1 when it is below 1)
    // to the target, holds it for slowMotionDurationInSeconds of real time and
    // returns (in-quadratic, speeded up by 1 / target so that the return
    // starts at about real-time pace). A target of 0 or less sets the scale
    // to 0 at once and the return scale at once after the hold. A target that
    // is not a finite number is refused with the SetTimescale error.
    static void EnterSlowMotion(float targetTimescale, float transitionDurationInSeconds,
                                float slowMotionDurationInSeconds);

    // Stops game time (scale 0, physics step 0) for frameCount times the real
    // length of the last frame, then sets the return scale (the current scale,
    // or 1 when it is below 1).
    static void FrameFreeze(int frameCount);
};

}  // namespace Vostrel::Scripts::TimeSystem
