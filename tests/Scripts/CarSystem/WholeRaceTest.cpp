// One whole race as a player plays it: the count-down starts the car at
// "GO!", the car crashes through two gates (each throwing money) and a
// slow-motion wall, collects two money pick-ups and nitro, the player swipes
// far to the right after the last pick-up, and past the finish the car runs
// into the barrier and stops there (its hit holds the car's speed-up, as
// every obstacle's does): a completed level: the level advances and the balance is saved
// when the race scene goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Scripts/Utilities/RaceStartCountDownWriter.h"
#include "Support/PointerDriver.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/Manager/LevelManager.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"

using Engine::LogLevel;
using TestSupport::RaceCrashOptions;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::Manager::LevelManager;

namespace {

class WholeRaceTest : public TestSupport::RaceCrashFixture {
protected:
    // The crash race plus what the game's race scene holds around it: the
    // count-down on a UI root, the level manager answering the completion,
    // and the balance manager that saves the balance when the scene goes.
    void LoadWholeRace() {
        Crash = MakeRaceCrashAssets(App(), Race());
        Assets = Crash.Race;
        Level = MakeAsset<Vostrel::Scripts::ReferenceValue::IntRef>("CurrentLevel");
        Engine::Template* levelTemplate =
            MakeAsset<Engine::Template>("Level", [](Engine::Scene& s) { return s.CreateObject("LevelLayout"); });
        TestSupport::SaveRaceCar(2, 2, 2);
        const Engine::SceneBuilder race = RaceCrashSceneBuilder(Crash);
        const TestSupport::RaceAssets a = Assets;
        Vostrel::Scripts::ReferenceValue::IntRef* level = Level;
        LoadScene([race, a, level, levelTemplate](Engine::Scene& s) {
            race(s);
            Engine::SceneObject* root = s.CreateObject("Hud");
            root->AddComponent<Engine::UiRoot>();
            auto* text = s.CreateObject("CountDownText", root)->AddComponent<Engine::TextBlock>();
            auto* countDown = s.CreateObject("CountDown")->AddComponent<Utilities::RaceStartCountDownWriter>();
            countDown->CountDownText = text;
            countDown->TargetTime = 3;
            countDown->LevelStarted = a.LevelStarted;

            auto* levels = s.CreateObject("LevelManager")->AddComponent<LevelManager>();
            levels->CurrentLevel = level;
            levels->IsBonusLevelActive = a.IsBonusLevelActive;
            levels->LevelTemplates = {levelTemplate};
            auto* onCompleted =
                s.CreateObject("AdvanceOnLevelCompleted")
                    ->AddComponent<Vostrel::Scripts::ScriptableEvent::GameEventListener>();
            onCompleted->Event = a.LevelCompleted;
            onCompleted->Response.Add(levels, &LevelManager::LevelCompletedEvent);
            s.CreateObject("BalanceManager")->AddComponent<BalanceManager>();
        });
        R = TestSupport::FindRace(App());
        C = TestSupport::FindRaceCrash(App());
        CountDown = App().FindFirst<Utilities::RaceStartCountDownWriter>();
    }

    float CarZ() const { return R.CarBody->Position().z; }
    float CarX() const { return R.CarBody->Position().x; }

    Vostrel::Scripts::ReferenceValue::IntRef* Level = nullptr;
    Utilities::RaceStartCountDownWriter* CountDown = nullptr;
};

TEST_F(WholeRaceTest, APlayerCountsInCrashesCollectsSteersAndCompletesTheLevel) {
    LoadWholeRace();
    ASSERT_NE(CountDown, nullptr);
    auto started = CountRaises(Assets.LevelStarted);
    auto completed = CountRaises(Assets.LevelCompleted);
    auto stopped = CountRaises(Assets.CarStopped);
    EXPECT_EQ(Level->Value(), 1);

    // The count-down: the car waits through 3, 2, 1 and starts at "GO!".
    RunSeconds(2.9f);
    EXPECT_EQ(*started, 0);
    EXPECT_EQ(CarZ(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return *started > 0; }, 1.0f));
    EXPECT_EQ(CountDown->RemainingTime(), 0);
    EXPECT_EQ(App().FindFirst<Engine::TextBlock>()->Text(), "GO!");

    // Gates, wall, pick-ups and nitro on the way; a crashed gate's destroyer
    // removes it once the car has left it behind.
    std::vector<Engine::Handle<CrashableObjects::Gate>> gates(C.Gates.begin(), C.Gates.end());
    std::vector<bool> crashed(gates.size(), false);
    bool sawNitro = false;
    ASSERT_TRUE(RunUntil([&] {
        sawNitro = sawNitro || Assets.IsNosActive->Value();
        for (std::size_t i = 0; i < gates.size(); ++i) {
            if (const auto* g = gates[i].Get()) crashed[i] = crashed[i] || g->IsColliding();
        }
        return CarZ() > 125.0f;
    }));
    EXPECT_EQ(crashed, std::vector<bool>(gates.size(), true));
    EXPECT_TRUE(C.Walls[0]->IsColliding());
    EXPECT_TRUE(C.NosPickups[0]->IsCollected());
    for (auto* m : C.MoneyPickups) EXPECT_TRUE(m->IsCollected());
    EXPECT_TRUE(sawNitro);

    // A swipe larger than the screen: the car ends at the lane band's edge.
    TestSupport::PointerDriver pointer(App());
    pointer.PressScreen({600.0f, 2000.0f});
    pointer.MoveToScreen({6000.0f, 2000.0f});
    pointer.Release();
    float rightmost = 0.0f;
    for (int i = 0; i < 120; ++i) {
        RunFrames(1);
        rightmost = std::max(rightmost, CarX());
    }
    EXPECT_NEAR(CarX(), 4.0f, 1e-4f);
    EXPECT_LE(rightmost, 4.4f + 1e-4f);
    EXPECT_FALSE(Assets.IsNosActive->Value()) << "the nitro has ended";

    // Past the finish: the stop at the barrier completes the level.
    Assets.IsLevelWin->SetValue(true);
    const float barrier = Assets.Options.BarrierZ - Assets.Options.CarSize.z * 0.5f - 0.1f;
    ASSERT_TRUE(RunUntil([&] { return CarZ() >= barrier; }));
    R.Car->OnHitObstacle();
    ASSERT_TRUE(RunUntil([&] { return *completed > 0; }, 20.0f))
        << "the car stands at " << CarZ() << " at speed " << Assets.CurrentCarSpeed->Value();
    RunSeconds(3.0f);
    EXPECT_EQ(*completed, 1);
    EXPECT_EQ(*stopped, 0);
    EXPECT_GT(CarZ(), 190.0f);
    EXPECT_LT(CarZ(), 200.0f);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_EQ(Level->Value(), 2);
    EXPECT_EQ(App().Saves().LoadInt(LevelManager::CURRENT_LEVEL_SAVE_KEY, 0), 2);

    // Five thrown copies of worth 5 and two pick-ups of 2, each counted once.
    EXPECT_EQ(Crash.EarnedInRace->Value(), 25);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 29);

    // Leaving the race saves the balance.
    LoadScene([](Engine::Scene& s) { s.CreateObject("Garage"); }, 1);
    EXPECT_EQ(App().Saves().LoadInt(BalanceManager::BALANCE_SAVE_KEY, 0), 29);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{});
}

}  // namespace
