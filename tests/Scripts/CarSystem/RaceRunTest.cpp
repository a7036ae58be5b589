// Scripted runs of the race scene, driven as the game drives them: the start
// event, nitro pick-ups and wall crashes arrive when the car reaches them.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RaceFixture.h"

using Engine::LogLevel;
using Engine::Vector3;
using TestSupport::RaceOptions;

namespace {

constexpr float FRACTURE_POWER = 20.0f;
constexpr float CRASH_DAMAGE = 3.0f;
constexpr float NITRO_AT = 3.0f;  // seconds after the start

struct RunRecord {
    std::vector<Vector3> Positions;  // the car's, then every piece's, sampled every half second
    int Bursts = 0;
    int Completed = 0;
    float FinalSpeed = 0;
};

class RaceRunTest : public TestSupport::RaceFixture {
protected:
    static RaceOptions Options() {
        RaceOptions o;
        o.WallZ = {30.0f, 70.0f};
        o.BarrierZ = 140.0f;
        return o;
    }

    // Crashes into each wall as the car's front reaches it, picks up nitro
    // once, and runs on until the car stands at the barrier.
    RunRecord Run() {
        LoadRace(Options(), 2, 2, 2);
        auto completed = CountRaises(Assets.LevelCompleted);
        Assets.IsLevelWin->SetValue(true);
        RunRecord record;
        std::vector<bool> burst(R.Walls.size(), false);
        bool atBarrier = false;
        Go();
        const int frames = 60 * 20;
        for (int frame = 1; frame <= frames; ++frame) {
            RunFrames(1);
            const float front = R.CarBody->Position().z + Assets.Options.CarSize.z * 0.5f;
            for (std::size_t i = 0; i < R.Walls.size(); ++i) {
                if (burst[i] || front < R.Walls[i]->GetTransform().Position().z - 0.25f) continue;
                burst[i] = true;
                ++record.Bursts;
                R.Walls[i]->Explode(TestSupport::WallFoot(*R.Walls[i]),
                                    Assets.CurrentCarSpeed->Value() * FRACTURE_POWER, 10.0f);
                R.Car->OnHitObstacle();
                R.Car->RemoveToTargetVelocity(CRASH_DAMAGE);
            }
            // The barrier is an obstacle too: its hit holds the car, whose speed then drops.
            if (!atBarrier && front >= Assets.Options.BarrierZ - 0.1f) {
                atBarrier = true;
                R.Car->OnHitObstacle();
            }
            if (frame == static_cast<int>(NITRO_AT * 60)) R.Car->OnNosCollected();
            if (frame % 30 == 0) {
                record.Positions.push_back(R.CarBody->Position());
                for (auto* wall : R.Walls) {
                    for (auto* piece : TestSupport::WallPieces(*wall)) record.Positions.push_back(piece->Position());
                }
            }
        }
        record.Completed = *completed;
        record.FinalSpeed = R.CarBody->Velocity().z;
        return record;
    }
};

TEST_F(RaceRunTest, TheCarBurstsThroughTheWallsAndCompletesAtTheBarrier) {
    const RunRecord run = Run();
    EXPECT_EQ(run.Bursts, 2);
    EXPECT_EQ(run.Completed, 1);
    EXPECT_EQ(run.FinalSpeed, 0.0f);
    EXPECT_GT(R.CarBody->Position().z, 135.0f);
    EXPECT_LT(R.CarBody->Position().z, 140.0f);
    for (auto* wall : R.Walls) {
        for (auto* piece : TestSupport::WallPieces(*wall)) {
            EXPECT_FALSE(piece->Object().ActiveInHierarchy()) << "shrunk away";
        }
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(RaceRunTest, TwoIdenticalRunsGiveIdenticalPositions) {
    const RunRecord first = Run();
    RestartApp();
    const RunRecord second = Run();
    ASSERT_EQ(first.Positions.size(), second.Positions.size());
    ASSERT_FALSE(first.Positions.empty());
    for (std::size_t i = 0; i < first.Positions.size(); ++i) {
        // Bit for bit, not merely close.
        EXPECT_EQ(std::memcmp(&first.Positions[i], &second.Positions[i], sizeof(Vector3)), 0)
            << "sample " << i << ": " << first.Positions[i].x << "," << first.Positions[i].y << ","
            << first.Positions[i].z << " vs " << second.Positions[i].x << "," << second.Positions[i].y << ","
            << second.Positions[i].z;
    }
}

}  // namespace
