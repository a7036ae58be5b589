// The garage's money on screen: the balance, the price of a purchase floating
// up, and the last race's earnings floating in and flying to the balance.
#include "Scenes/GarageHud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Render/Camera.h"
#include "Scenes/GameScenes.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"
#include "Support/RaceTestLevels.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/UI/FlyingUiIcon.h"
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"

namespace {

using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::ReferenceValue::IntRef;

// The tests here share one path: set the balance, call Load to build the garage's money display,
// run frames, then read Hud, Floating and FlyingCoins. The balance is reached through
// BalanceManager's static functions, so it is no member here and each test sets its own or lets a
// race pay it.
class GarageHudTest : public TestSupport::AppFixture {
protected:
    // Makes fresh assets, then the scene, then looks up Hud. The scene's builder reads Assets
    // through this, so they come first, and Hud is found only once the scene is loaded. A null
    // earned means there is no race counter to show.
    void Load(IntRef* earned) {
        Assets = Scenes::MakeGarageHudAssets(App());
        LoadScene([this, earned](Engine::Scene& s) {
            s.CreateObject("Camera")->AddComponent<Engine::Camera>()->TaggedMain = true;
            Engine::SceneObject* root = s.CreateObject("Ui");
            root->AddComponent<Engine::UiRoot>();
            Scenes::BuildGarageHud(s, root, Assets, {621.0f, 250.0f}, earned);
        });
        Hud = Scenes::FindGarageHud(App());
    }
    // Hidden numbers are skipped, so an empty list means that nothing is on show, not that no
    // FloatingNumber exists.
    std::vector<std::string> Floating() {
        std::vector<std::string> texts;
        for (auto* f : App().FindAll<Engine::FloatingNumber>()) {
            if (f->IsShowing()) texts.push_back(f->Text());
        }
        return texts;
    }
    int FlyingCoins() { return static_cast<int>(App().FindAll<Vostrel::Scripts::UI::FlyingUiIcon>().size()); }

    Scenes::GarageHudAssets Assets;
    Scenes::GarageHud Hud;
};

TEST_F(GarageHudTest, TheBalanceIsShownAndAPurchaseFloatsItsPriceUp) {
    BalanceManager::SetCurrentBalance(1250);
    Load(nullptr);
    RunFrames(1);
    ASSERT_NE(Hud.BalanceText, nullptr);
    EXPECT_EQ(Hud.BalanceText->Text(), "1250");
    EXPECT_EQ(Floating(), std::vector<std::string>{});
    EXPECT_EQ(FlyingCoins(), 0);

    // A purchase is a negative addition: 1250 - 150 leaves 1100, and the floating text carries the
    // signed change rather than the new balance.
    BalanceManager::AddToBalance(-150);
    RunFrames(1);
    EXPECT_EQ(Hud.BalanceText->Text(), "1100");
    EXPECT_EQ(Floating(), std::vector<std::string>{"-150"});
    // A gain (a reward) floats nothing over the buy button.
    BalanceManager::AddToBalance(40);
    RunFrames(1);
    EXPECT_EQ(Floating(), std::vector<std::string>{"-150"});
    RunSeconds(2.0f);
    EXPECT_EQ(Floating(), std::vector<std::string>{}) << "the text goes away by itself";
}

TEST_F(GarageHudTest, TheLastRacesEarningsFloatInAndFlyToTheBalanceOnce) {
    auto* earned = MakeAsset<IntRef>("CurrentBalanceInTheRace");
    earned->SetValue(300);
    // The counter and the balance both start at 300, so a display that paid the earnings in again
    // would not still read 300.
    BalanceManager::SetCurrentBalance(300);
    Load(earned);
    RunFrames(1);
    EXPECT_EQ(Floating(), std::vector<std::string>{"+300"});
    EXPECT_EQ(FlyingCoins(), 1);
    // This zero is also what keeps the second Load below quiet, since it is handed the same
    // counter.
    EXPECT_EQ(earned->Value(), 0) << "taken as shown";
    EXPECT_EQ(Hud.BalanceText->Text(), "300") << "the money was already counted in the race";
    RunSeconds(3.0f);
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{});

    // Opening the garage again shows nothing more.
    Load(earned);
    RunFrames(1);
    EXPECT_EQ(Floating(), std::vector<std::string>{});
}

// In the game: the garage shows what the race paid into the balance,
// pick-ups and thrown money alike.
class GarageAfterARace : public GarageHudTest {
protected:
    void PlayToTheGarage(Scenes::RaceLevelsMaker levels) {
        // Kept in a member so that the race's record can still be read after this helper returns.
        Game = std::make_unique<Scenes::GameScenes>(Scenes::RegisterGameScenes(App(), std::move(levels)));
        App().LoadSceneNow(Scenes::LOADING_SCENE);
        // Stepping one frame at a time stops the run at the first frame that finds the garage
        // active, before the floating text has had time to go away. The limit is 60 seconds of
        // game time.
        for (float t = 0.0f; t < 60.0f && !InTheGarage(); t += FRAME) RunFrames(1);
        ASSERT_TRUE(InTheGarage());
        RunFrames(1);
    }
    bool InTheGarage() { return App().ActiveScene() && App().ActiveScene()->Name() == "Garage"; }
    std::unique_ptr<Scenes::GameScenes> Game;
};

TEST_F(GarageAfterARace, TheEarningsShownAreWhatTheRaceTutorialPaid) {
    PlayToTheGarage(Scenes::MakeRaceLevels);
    ASSERT_EQ(Game->Race.Record->Ends.size(), 1u);
    // The expected sum is taken from the race's own record, then held against both the balance and
    // the floating text.
    const int paid = Game->Race.Record->Ends[0].Earned;
    EXPECT_EQ(paid, 1420);
    EXPECT_EQ(BalanceManager::CurrentBalance(), paid);
    EXPECT_EQ(Floating(), std::vector<std::string>{"+" + Vostrel::Scripts::Utilities::MoneyFormat::DefaultWithoutIcon(paid)});
}

TEST_F(GarageAfterARace, PickUpsAloneAreShownToo) {
    TestSupport::RaceTestLevel level;
    level.RoadLength = 60.0f;
    level.FinishZ = 30.0f;
    level.EndZ = 40.0f;
    // Three pick-ups of 110 make 330, and all of them lie before the finish at 30.
    level.MoneyZ = {8.0f, 14.0f, 20.0f};
    level.MoneyProfit = 110;
    PlayToTheGarage(TestSupport::RaceTestLevels(level));
    EXPECT_EQ(BalanceManager::CurrentBalance(), 330);
    EXPECT_EQ(Floating(), std::vector<std::string>{"+330"});
    EXPECT_EQ(FlyingCoins(), 1);
}

}  // namespace
