#pragma once
#include "Support/RaceCrashScene.h"
#include "Support/RaceFixture.h"

namespace TestSupport {

// A crash race test: saves the car's slots, loads the crash race and finds its parts.
class RaceCrashFixture : public RaceFixture {
protected:
    // The scripted race of the whole-run tests: two gates with money, a slow-motion wall,
    // money and nitro pick-ups, and the barrier at 200.
    static RaceCrashOptions Race() {
        RaceCrashOptions o;
        o.Race.BaseStats = CarSystem::CarStat(20.0f, 20.0f, 1.0f);
        o.Race.StartVelocityPercentage = 0.5f;
        o.Race.WallZ = {90.0f};
        o.Race.BarrierZ = 200.0f;
        CrashWallSetup wall;
        wall.SlowMotion = true;
        o.Walls = {wall};
        GateSetup first;
        first.Z = 30.0f;
        first.MoneyCount = 3;
        GateSetup second;
        second.Z = 60.0f;
        second.Difficulty = 2.0f;
        second.MoneyCount = 2;
        o.Gates = {first, second};
        o.MoneyPickupZ = {45.0f, 120.0f};
        o.PickupProfit = 2;
        o.NosPickupZ = {100.0f};
        return o;
    }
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
