// The destroyer removes a crashed gate 4 real seconds after the crash when it
// is out of the main camera's view then, and never otherwise.
#include "Scripts/CrashableObjects/CrashableDestroyer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Render/Camera.h"
#include "Support/RaceCrashFixture.h"

using CrashableObjects::CrashableDestroyer;
using Engine::LogLevel;
using TestSupport::GateSetup;
using TestSupport::RaceCrashOptions;

namespace {

// Crashes the car into one gate at z 30 and checks, at chosen moments of real time after the
// contact, whether the gate object still exists. LoadGate builds the race and sets the camera
// case, CrashIntoGate starts the run and notes the time of the crash, and RunUntilAfterCrash steps
// frames from that time; they have to be called in this order, since each relies on what the one
// before stored.
enum class Camera { FollowsCar, WatchesTheGate, None };

struct RemovalCase {
    std::string Name;
    Camera View;
    bool SlowMotion;
    bool Removed;
};
void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.Name; }

class CrashableDestroyerTest : public TestSupport::RaceCrashFixture {
protected:
    void LoadGate(Camera view, bool slowMotion = false) {
        RaceCrashOptions o;
        o.Race.WallZ.clear();
        o.Race.BaseStats.Weight = 30.0f;  // heavy enough to drive on through the gate
        GateSetup gate;
        gate.Z = 30.0f;
        gate.SlowMotion = slowMotion;
        o.Gates = {gate};
        o.CameraFollowsCar = view == Camera::FollowsCar;
        LoadCrashRace(o);
        // Neither this case nor WatchesTheGate follows the car; switching the camera object off
        // after the load is what leaves the race without a main camera.
        if (view == Camera::None) C.Camera->Object().SetActive(false);
        Gate = &C.Gates[0]->Object();
    }
    bool Gone() const { return !GateHandle.IsAlive(); }
    void CrashIntoGate() {
        GateHandle = Gate;
        Go();
        ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
        // Real time, because a slow-motion gate slows the game clock and would stretch the four
        // seconds.
        CrashAt = Engine::Time::RealTime();
    }
    // Runs until `seconds` of real time have passed since the crash.
    void RunUntilAfterCrash(double seconds) {
        while (Engine::Time::RealTime() - CrashAt < seconds - 1e-6) RunFrames(1);
    }

    // Good only while the gate exists; after a removal ask GateHandle, which can tell that its
    // object is gone.
    Engine::SceneObject* Gate = nullptr;
    Engine::Handle<Engine::SceneObject> GateHandle;
    double CrashAt = 0;
};

class RemovalTest : public CrashableDestroyerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(RemovalTest, FourSecondsAfterTheCrashTheGateGoesOnlyWhenOutOfView) {
    const RemovalCase& c = GetParam();
    LoadGate(c.View, c.SlowMotion);
    CrashIntoGate();
    RunUntilAfterCrash(3.9);
    EXPECT_FALSE(Gone()) << "not before 4 seconds";
    // 3.9 and 4.1 enclose the single check at 4 seconds; the 30 seconds that follow show that a
    // gate spared then is not removed later.
    RunUntilAfterCrash(4.1);
    EXPECT_EQ(Gone(), c.Removed);
    RunSeconds(30.0f);
    EXPECT_EQ(Gone(), c.Removed) << "decided once, for good";
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The last case differs from the first in slow motion alone, so the opposite result comes from
// that flag.
INSTANTIATE_TEST_SUITE_P(
    Cases, RemovalTest,
    ::testing::Values(RemovalCase{"LeftBehindByTheCar", Camera::FollowsCar, false, true},
                      RemovalCase{"StillOnScreen", Camera::WatchesTheGate, false, false},
                      RemovalCase{"NoMainCameraMeansNotOnScreen", Camera::None, false, true},
                      RemovalCase{"SlowMotionGatesStay", Camera::FollowsCar, true, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CrashableDestroyerTest, ADisabledDestroyerNoLongerListensEvenWhenEnabledAgain) {
    LoadGate(Camera::FollowsCar);
    auto* destroyer = Gate->GetComponent<CrashableDestroyer>();
    destroyer->SetEnabled(false);
    // Enabling again does not bring the listening back, so the crash passes unnoticed and the gate
    // is still there after 10 seconds.
    destroyer->SetEnabled(true);
    CrashIntoGate();
    RunUntilAfterCrash(10.0);
    EXPECT_FALSE(Gone());
}

TEST_F(CrashableDestroyerTest, TheCheckDiesWithTheGateWhenSomethingElseRemovesItFirst) {
    LoadGate(Camera::FollowsCar);
    CrashIntoGate();
    RunSeconds(1.0f);
    // Destroyed one second after the crash, while the check is still pending; running on to 6
    // seconds passes the moment it was due.
    App().Destroy(Gate);
    RunUntilAfterCrash(6.0);
    EXPECT_TRUE(Gone());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(CrashableDestroyerTest, ADestroyerWithoutACrashableLogs) {
    LoadGate(Camera::FollowsCar);
    Engine::SceneObject* lone = App().CreateObject("Lone");
    lone->AddComponent<CrashableDestroyer>();
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{CrashableDestroyer::NO_CRASHABLE_ERROR});
    // Switching the object off also takes a destroyer that found no crashable through being
    // disabled.
    lone->SetActive(false);
    RunFrames(2);
}

}  // namespace
