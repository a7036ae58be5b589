// Whole runs of the crash race, driven only by the start event: the car
// crashes through gates and walls, collects money and nitro, and two runs of
// the same race end the same way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Pool/ObjectPool.h"
#include "Scripts/CarSystem/CarModelRotateController.h"
#include "Scripts/ResourceGiver/MoneyResource.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

using Engine::LogLevel;
using Engine::Vector3;
using TestSupport::RaceCrashOptions;
using Vostrel::Scripts::Manager::BalanceManager;

namespace {

struct RunRecord {
    std::vector<Vector3> Positions;  // the car's and every thrown copy's, every half second
    int Balance = 0;
    int Earned = 0;
};

class CrashRaceRunTest : public TestSupport::RaceCrashFixture {
protected:
    RunRecord Run(bool load = true) {
        if (load) LoadCrashRace(Race(), 2, 2, 2);
        Go();
        RunRecord r;
        for (int frame = 1; frame <= 60 * 30; ++frame) {
            RunFrames(1);
            if (frame % 30 != 0) continue;
            r.Positions.push_back(R.CarBody->Position());
            for (auto* m : App().FindAll<ResourceGiver::MoneyResource>()) r.Positions.push_back(m->GetTransform().Position());
        }
        r.Balance = BalanceManager::CurrentBalance();
        r.Earned = Crash.EarnedInRace->Value();
        return r;
    }
};

TEST_F(CrashRaceRunTest, TheCarCrashesThroughEverythingCollectsAndStopsAtTheBarrier) {
    LoadCrashRace(Race(), 2, 2, 2);
    std::vector<Engine::Handle<CrashableObjects::Gate>> gates(C.Gates.begin(), C.Gates.end());
    const RunRecord run = Run(false);
    // Crashed, and removed by their destroyers once the car had left them behind.
    for (const auto& g : gates) EXPECT_FALSE(g.IsAlive());
    EXPECT_TRUE(C.Walls[0]->IsColliding());
    EXPECT_TRUE(C.NosPickups[0]->IsCollected());
    for (auto* m : C.MoneyPickups) EXPECT_TRUE(m->IsCollected());
    // Five thrown copies of worth 5, two pick-ups of profit 2.
    EXPECT_EQ(run.Earned, 25);
    EXPECT_EQ(run.Balance, 29);
    EXPECT_EQ(Engine::ObjectPool::WaitingCount(*Crash.Money), Engine::ObjectPool::CopyCount(*Crash.Money))
        << "every thrown copy is back in the pool";
    EXPECT_GT(R.CarBody->Position().z, 190.0f);
    EXPECT_LT(R.CarBody->Position().z, 200.0f);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f) << "back from the wall's slow motion";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(CrashRaceRunTest, TwoRunsOfTheSameRaceEndAlike) {
    const RunRecord first = Run();
    RestartApp();
    const RunRecord second = Run();
    EXPECT_EQ(first.Balance, second.Balance);
    EXPECT_EQ(first.Earned, second.Earned);
    ASSERT_EQ(first.Positions.size(), second.Positions.size());
    for (std::size_t i = 0; i < first.Positions.size(); ++i) {
        EXPECT_EQ(std::memcmp(&first.Positions[i], &second.Positions[i], sizeof(Vector3)), 0) << "sample " << i;
    }
}

TEST_F(CrashRaceRunTest, ACarOfEmptySlotsCrashesToAStandWithoutBreakingAnything) {
    RaceCrashOptions o = Race();
    o.Race.BaseStats = CarSystem::CarStat(20.0f, 0.0f, 1.0f);
    LoadCrashRace(o, -1, -1, -1);
    ASSERT_EQ(Assets.Stats->Value().Weight, 0.0f);
    Go();
    RunSeconds(10.0f);
    EXPECT_TRUE(C.Gates[0]->IsColliding());
    const Vector3 at = R.CarBody->Position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_EQ(R.CarBody->Velocity().z, 0.0f) << "a crash of 150 speed units stops it";
    EXPECT_LT(at.z, 40.0f);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 15) << "the first gate still pays";
    // Only the car's pose speaks up: an empty body slot has no tuning of its own and no wheels.
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              (std::vector<std::string>{CarSystem::CarModelRotateController::BODY_LEVEL_OUT_OF_RANGE_ERROR,
                                        CarSystem::CarModelRotateController::NO_WHEEL_SET_ERROR}));
}

}  // namespace
