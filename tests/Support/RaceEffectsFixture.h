#pragma once
#include <cmath>

#include "Engine/Core/Transform.h"
#include "Support/RaceEffects.h"
#include "Support/RaceFixture.h"

namespace TestSupport {

// A race test with the car's and the camera's effects.
class RaceEffectsFixture : public RaceFixture {
protected:
    static constexpr float STEP = 0.01f;

    void LoadEffects(const RaceEffectsOptions& effects = {}, const RaceOptions& race = {}) {
        Assets = MakeRaceAssets(App(), race);
        FxAssets = MakeRaceEffectsAssets(App(), effects);
        SaveRaceCar(1, 1, 1);
        LoadScene(RaceEffectsSceneBuilder(Assets, FxAssets));
        R = FindRace(App());
        Fx = FindRaceEffects(App());
    }
    // Frames of STEP real seconds.
    void Run(float seconds) { RunSeconds(seconds, STEP); }

    // The pitch of a transform's local rotation in degrees, -180..180.
    static float Pitch(const Engine::Transform& t) {
        const float x = t.LocalEulerAngles().x;
        return x > 180.0f ? x - 360.0f : x;
    }

    RaceEffectsAssets FxAssets;
    RaceEffects Fx;
};

}  // namespace TestSupport
