// A nitro pick-up only announces itself; the scene connects it to the car's nitro.
#include "Scripts/Collectibles/NosCollectible.h"

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

using Engine::LogLevel;
using TestSupport::RaceCrashOptions;

namespace {

// Drives the car through one nitro pick-up at z 20 and compares the target speed and the nitro
// flag before, during and after the boost.
class NosCollectibleTest : public TestSupport::RaceCrashFixture {};

TEST_F(NosCollectibleTest, DrivingThroughANitroPickUpRaisesTheTargetSpeedForAWhile) {
    RaceCrashOptions o;
    o.Race.WallZ.clear();
    o.NosPickupZ = {20.0f};
    LoadCrashRace(o);
    ASSERT_EQ(C.NosPickups.size(), 1u);
    Go();
    RunFrames(1);
    // Read one frame after the start, with the pick-up still ahead, as the unboosted value to
    // compare with.
    const float target = R.Car->GetTargetSpeed();
    ASSERT_TRUE(RunUntil([&] { return C.NosPickups[0]->IsCollected(); }));
    EXPECT_GT(R.Car->GetTargetSpeed(), target);
    EXPECT_TRUE(Assets.IsNosActive->Value());
    EXPECT_FALSE(C.NosPickups[0]->Object().ActiveSelf());
    // The extra 0.1 s carries the run past the end of the boost, so the flag must have dropped.
    RunSeconds(o.Race.NosDuration + 0.1f);
    EXPECT_FALSE(Assets.IsNosActive->Value());
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 0) << "nitro is not money";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

}  // namespace
