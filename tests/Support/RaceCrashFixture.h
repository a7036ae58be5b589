#pragma once
#include "Support/RaceCrashScene.h"
#include "Support/RaceFixture.h"

namespace TestSupport {

// A crash race test: saves the car's slots, loads the crash race and finds its parts.
class RaceCrashFixture : public RaceFixture {
protected:
    void LoadCrashRace(const RaceCrashOptions& options = {}, int body = 1, int wheel = 1, int engine = 1) {
        Crash = MakeRaceCrashAssets(App(), options);
        Assets = Crash.Race;
        SaveRaceCar(body, wheel, engine);
        LoadScene(RaceCrashSceneBuilder(Crash));
        R = FindRace(App());
        C = FindRaceCrash(App());
    }
    // Runs frames until `done` holds, at most `maxSeconds` of real time; true when it held.
    template <class Done>
    bool RunUntil(Done done, float maxSeconds = 20.0f) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60.0f); ++i) {
            if (done()) return true;
            RunFrames(1);
        }
        return done();
    }

    RaceCrashAssets Crash;
    RaceCrash C;
};

}  // namespace TestSupport
