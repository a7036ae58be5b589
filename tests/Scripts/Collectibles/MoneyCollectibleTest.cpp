// Money pick-ups on the crash race: the car collects each once, adding its profit.
#include "Scripts/Collectibles/MoneyCollectible.h"

#include <gtest/gtest.h>

#include "Engine/Core/SceneObject.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

using Engine::LogLevel;
using TestSupport::RaceCrashOptions;
using Vostrel::Scripts::Manager::BalanceManager;

namespace {

// Drives the fixture's car over money pick-ups with the walls cleared from the road, then reads
// the balance, the raise count and each pick-up's own state, so that paying, announcing and hiding
// are checked together.
class MoneyCollectibleTest : public TestSupport::RaceCrashFixture {};

TEST_F(MoneyCollectibleTest, TheCarCollectsEveryPickUpOnceForItsProfit) {
    RaceCrashOptions o;
    o.Race.WallZ.clear();
    o.MoneyPickupZ = {20.0f, 30.0f, 40.0f};
    o.PickupProfit = 4;
    LoadCrashRace(o);
    ASSERT_EQ(C.MoneyPickups.size(), 3u);
    // The counter has to be attached before Go, or the raise of the first pick-up could be missed.
    auto collected = CountRaises(Crash.MoneyCollected);
    Go();
    // z 60 lies well past the last pick-up at 40, so all three have been met: 3 x 4 = 12.
    ASSERT_TRUE(RunUntil([&] { return R.CarBody->Position().z > 60.0f; }));
    EXPECT_EQ(BalanceManager::CurrentBalance(), 12);
    EXPECT_EQ(*collected, 3);
    for (auto* pickup : C.MoneyPickups) {
        EXPECT_TRUE(pickup->IsCollected());
        EXPECT_FALSE(pickup->Object().ActiveSelf()) << "hidden when collected";
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(MoneyCollectibleTest, AStillShownPickUpPaysOnlyOnce) {
    RaceCrashOptions o;
    o.Race.WallZ.clear();
    o.MoneyPickupZ = {20.0f};
    o.PickupProfit = 4;
    LoadCrashRace(o);
    auto* pickup = C.MoneyPickups[0];
    pickup->DisableOnCollect = false;
    Go();
    ASSERT_TRUE(RunUntil([&] { return pickup->IsCollected(); }));
    // The pick-up is still active, so a second contact is made by hand; the balance has to stay at
    // 4 and not become 8.
    pickup->OnCollide(R.Car->GetTransform(), pickup->GetTransform().Position());
    RunSeconds(1.0f);
    EXPECT_TRUE(pickup->Object().ActiveSelf());
    EXPECT_EQ(BalanceManager::CurrentBalance(), 4);
}

}  // namespace
