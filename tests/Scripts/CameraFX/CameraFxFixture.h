/*
 * Gives the camera tests short names for reading the follow and aim offsets and for switching the
 * nitro flag. Fx is filled by LoadEffects, so a test calls that first.
 */
#pragma once
#include <gtest/gtest.h>

#include "Engine/Math/Vector3.h"
#include "Support/RaceEffectsFixture.h"

namespace CameraFxTests {

// Race camera tests: the follow camera's offsets as the main camera gets them.
class CameraFxFixture : public TestSupport::RaceEffectsFixture {
protected:
    Engine::Vector3 Follow() const { return Fx.Camera->FollowOffset; }
    Engine::Vector3 Aim() const { return Fx.Camera->AimOffset; }
    const TestSupport::RaceEffectsOptions& O() const { return FxAssets.Options; }
    void NitroOn() { Assets.IsNosActive->SetValue(true); }
    void NitroOff() { Assets.IsNosActive->SetValue(false); }

    // Does not clamp t: values outside 0 to 1 go past the end points.
    static Engine::Vector3 Lerp(Engine::Vector3 a, Engine::Vector3 b, float t) { return a + (b - a) * t; }
};

inline void ExpectNear(Engine::Vector3 actual, Engine::Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace CameraFxTests
