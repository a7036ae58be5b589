// From every garage a player can reach the next race. The game is played by
// pointer input from the race tutorial on, over seeds (which kinds the
// purchases draw) and what the race tutorial paid, and from garages saved
// directly: in every settled state the race button is open, or the money buys
// a part, or a part that fits an empty slot lies on the table; a player who
// buys while the money lasts and puts into the car what fits reaches the race.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/UI/Interactable.h"
#include "Scenes/GameScenes.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Scripts/Utilities/RaceButtonController.h"
#include "Support/AppFixture.h"
#include "Support/PointerDriver.h"
#include "Support/RaceTestLevels.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/UI/Buyer.h"

namespace {

using PhysicsMergeSystem::MergableObject;
using PhysicsMergeSystem::MergableObjectCategory;
using Vostrel::Scripts::Manager::BalanceManager;

constexpr MergableObjectCategory CATEGORIES[] = {MergableObjectCategory::Body, MergableObjectCategory::Wheel,
                                                 MergableObjectCategory::Engine};

// A short stand-in race that pays `paid` in one pick-up across the road.
TestSupport::RaceTestLevel PayingRace(int paid) {
    TestSupport::RaceTestLevel level;
    level.RoadLength = 60.0f;
    level.FinishZ = 30.0f;
    level.EndZ = 40.0f;
    if (paid > 0) {
        level.MoneyZ = {10.0f};
        level.MoneyProfit = paid;
    }
    return level;
}

class WayToTheRace : public TestSupport::AppFixture {
protected:
    void StartGame(int racePays) {
        Game = std::make_unique<Scenes::GameScenes>(
            Scenes::RegisterGameScenes(App(), TestSupport::RaceTestLevels(PayingRace(racePays))));
        Pointer = std::make_unique<TestSupport::PointerDriver>(App());
        App().LoadSceneNow(Scenes::LOADING_SCENE);
    }
    std::string SceneName() { return App().ActiveScene() ? App().ActiveScene()->Name() : std::string(); }
    void RunUntilScene(const std::string& name, float seconds) {
        for (float t = 0.0f; t < seconds && SceneName() != name; t += FRAME) RunFrames(1);
    }
    // Until the garage has opened and run its first frames.
    void RunUntilGarage(float seconds) {
        RunUntilScene("Garage", seconds);
        ASSERT_EQ(SceneName(), "Garage");
        RunFrames(30);
        G = Scenes::FindGarage(App());
        Race = App().FindFirst<Utilities::RaceButtonController>();
        Buyer = App().FindFirst<Vostrel::Scripts::UI::Buyer>();
        ASSERT_NE(Race, nullptr);
        ASSERT_NE(Buyer, nullptr);
    }

    // The race tutorial as a new player plays it: the count-down, a swipe, the run.
    void PlayTheRaceTutorial() {
        RunUntilScene("Race", 2.0f);
        ASSERT_EQ(SceneName(), "Race");
        Pointer->HoldSeconds(3.5f);
        Pointer->PressScreen({621.0f, 900.0f});
        Pointer->MoveToScreen({700.0f, 900.0f}, 15);
        Pointer->MoveToScreen({621.0f, 900.0f}, 15);
        Pointer->Release();
        RunUntilGarage(40.0f);
    }

    // The merge tutorial by pointer: buy the second wheel, merge the two, put
    // the merged wheel into the car's wheel slot.
    void PlayTheMergeTutorial() {
        ASSERT_TRUE(Game->Garage.IsMergeTutorialActive->Value());
        TapBuy();
        Pointer->HoldSeconds(1.0f);
        // The tutorial leads to the wheel slot: no race yet, whatever money is left.
        EXPECT_FALSE(RaceButtonOpen()) << Garage();
        const auto wheels = Scenes::TableParts(Game->Garage);
        ASSERT_EQ(wheels.size(), 2u);
        Pointer->Drag(PartTop(*wheels[1]), Scenes::PointerPointForHeldPart(wheels[0]->GetTransform().Position()), 15,
                      30);
        Pointer->HoldSeconds(2.0f);
        const auto merged = Scenes::TableParts(Game->Garage);
        ASSERT_EQ(merged.size(), 1u);
        ASSERT_EQ(merged[0]->GetLevel(), 2);
        Pointer->Drag(PartTop(*merged[0]), Scenes::CarModelTop(Game->Garage.Options, MergableObjectCategory::Wheel), 20,
                      30);
        Pointer->HoldSeconds(2.0f);
        ASSERT_NE(Slot(MergableObjectCategory::Wheel)->CurrentObject(), nullptr);
        ASSERT_FALSE(Game->Garage.IsMergeTutorialActive->Value());
    }

    Engine::Vector3 PartTop(const MergableObject& part) const { return Scenes::PartTop(part, Game->Garage.Options); }
    PhysicsMergeSystem::StatHolder* Slot(MergableObjectCategory c) const { return G.Slot(c); }
    void TapBuy() {
        Pointer->PressScreen(Scenes::BuyButtonCentre());
        Pointer->Release();
    }

    // What the player sees: the race button takes a tap, the balance pays
    // the price on the buy button, a part on the table fits an empty slot.
    bool RaceButtonOpen() const {
        const auto* button = Race->Button.Get();
        const auto* interactable = button ? button->Object().GetComponent<Engine::Interactable>() : nullptr;
        return interactable && interactable->Enabled();
    }
    bool CanBuy() const { return BalanceManager::CurrentBalance() >= Buyer->GetCost(); }
    MergableObject* PartThatFits() const {
        for (MergableObject* part : Scenes::TableParts(Game->Garage)) {
            if (!part->IsMergePending() && !Slot(part->GetCategory())->CurrentObject()) return part;
        }
        return nullptr;
    }
    std::string Garage() const {
        std::string out = "balance " + std::to_string(BalanceManager::CurrentBalance()) + ", price " +
                          std::to_string(Buyer->GetCost()) + ", car:";
        for (MergableObjectCategory c : CATEGORIES) {
            const MergableObject* part = Slot(c)->CurrentObject();
            out += " " + std::string(PhysicsMergeSystem::CategoryName(c)) + " " +
                   (part ? std::to_string(part->GetLevel()) : std::string("empty"));
        }
        out += ", table:";
        for (const auto& [name, level] : Scenes::TableContents(Game->Garage)) out += " " + name + " " + std::to_string(level);
        return out;
    }
    void ExpectAWayToTheRace(const std::string& when) {
        EXPECT_TRUE(RaceButtonOpen() || CanBuy() || PartThatFits()) << "no way to the race " << when << ": " << Garage();
    }

    // The player buys while the money lasts and puts into the car whatever
    // fits, then taps the race button: the race begins.
    void PlayOnToTheRace() {
        for (int step = 0; step < 60; ++step) {
            ExpectAWayToTheRace("at step " + std::to_string(step));
            if (MergableObject* part = PartThatFits()) {
                Pointer->Drag(PartTop(*part), Scenes::CarModelTop(Game->Garage.Options, part->GetCategory()), 20, 30);
                Pointer->HoldSeconds(1.0f);
            } else if (CanBuy()) {
                TapBuy();
                Pointer->HoldSeconds(1.0f);
            } else {
                break;
            }
        }
        ExpectAWayToTheRace("at the end");
        EXPECT_TRUE(RaceButtonOpen()) << Garage();
        Pointer->PressScreen(Scenes::RaceButtonCentre());
        Pointer->Release();
        RunFrames(2);
        EXPECT_EQ(SceneName(), "Race") << Garage();
    }

    std::unique_ptr<Scenes::GameScenes> Game;
    std::unique_ptr<TestSupport::PointerDriver> Pointer;
    Scenes::Garage G;
    Utilities::RaceButtonController* Race = nullptr;
    Vostrel::Scripts::UI::Buyer* Buyer = nullptr;
};

// A new player: the race tutorial pays `RacePays`, the seed draws the kinds.
struct NewPlayerCase {
    unsigned Seed;
    int RacePays;
};
void PrintTo(const NewPlayerCase& c, std::ostream* os) { *os << "seed " << c.Seed << ", race pays " << c.RacePays; }

class WayToTheRaceForANewPlayer : public WayToTheRace, public ::testing::WithParamInterface<NewPlayerCase> {
protected:
    WayToTheRaceForANewPlayer() { Seed = GetParam().Seed; }
};

TEST_P(WayToTheRaceForANewPlayer, AfterBothTutorialsThePlayerReachesTheNextRace) {
    StartGame(GetParam().RacePays);
    PlayTheRaceTutorial();
    ASSERT_EQ(Game->Race.Record->Ends.size(), 1u);
    ASSERT_EQ(Game->Race.Record->Ends[0].Earned, GetParam().RacePays);
    // The merge tutorial gives the money for its one part to a player who has less.
    ASSERT_EQ(BalanceManager::CurrentBalance(), std::max(GetParam().RacePays, 100));
    PlayTheMergeTutorial();
    PlayOnToTheRace();
}

std::vector<NewPlayerCase> NewPlayers() {
    std::vector<NewPlayerCase> cases;
    for (const int pays : {0, 99, 150, 400, 720, 1000, 1420}) {
        for (unsigned seed = 1; seed <= 16; ++seed) cases.push_back({seed, pays});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(SeedsAndEarnings, WayToTheRaceForANewPlayer, ::testing::ValuesIn(NewPlayers()),
                         [](const auto& info) {
                             return "Pays" + std::to_string(info.param.RacePays) + "Seed" +
                                    std::to_string(info.param.Seed);
                         });

// A garage saved as it stands (both tutorials done), and whether its race
// button is open when it opens.
struct SavedGarageCase {
    const char* Name;
    int Balance;
    int BuyCount;  // the next purchase's number: it costs 100 + 50 (n - 1)
    std::string Body;
    std::string Wheel;
    std::string Engine;
    std::string Table;
    bool OpenAtStart;
};
void PrintTo(const SavedGarageCase& c, std::ostream* os) { *os << c.Name; }

class WayToTheRaceFromASavedGarage : public WayToTheRace, public ::testing::WithParamInterface<SavedGarageCase> {};

std::string SlotRecord(const char* category, int level) {
    return std::string(R"({"Category":")") + category + R"(","Level":)" + std::to_string(level) + "}";
}

TEST_P(WayToTheRaceFromASavedGarage, OpensAsItShouldAndThePlayerReachesTheRace) {
    const SavedGarageCase& c = GetParam();
    Engine::SaveStore& saves = App().Saves();
    saves.SaveBool("IsRaceSceneTutorialComplete", true);
    saves.SaveBool("IsMergeSceneTutorialComplete", true);
    saves.SaveInt("CurrentLevel", 3);
    saves.SaveInt("Balance_Money", c.Balance);
    saves.SaveInt("BuyObjectCostData", c.BuyCount);
    // The slot files as they stand on disk, damaged ones included.
    const std::pair<const char*, std::string> slots[] = {{"Body_Level_", c.Body}, {"Wheel_Level_", c.Wheel},
                                                         {"Engine_Level_", c.Engine}};
    for (const auto& [key, text] : slots) {
        std::ofstream(DataFolder() / key, std::ios::binary) << "\xEF\xBB\xBF" << text;
    }
    std::ofstream(DataFolder() / "MergeAreaObjList", std::ios::binary) << "\xEF\xBB\xBF" << c.Table;

    StartGame(100);
    RunUntilGarage(2.0f);
    EXPECT_EQ(RaceButtonOpen(), c.OpenAtStart) << Garage();
    PlayOnToTheRace();
}

const std::string BODY_EMPTY = SlotRecord("Body", -1);
const std::string WHEEL_2 = SlotRecord("Wheel", 2);
const std::string WHEEL_EMPTY = SlotRecord("Wheel", -1);
const std::string ENGINE_1 = SlotRecord("Engine", 1);
const std::string ENGINE_EMPTY = SlotRecord("Engine", -1);

INSTANTIATE_TEST_SUITE_P(
    Garages, WayToTheRaceFromASavedGarage,
    ::testing::Values(
        // The player of the seen dead end: 20 left, the next part costs 300, no body anywhere.
        SavedGarageCase{"PoorWithoutABody", 20, 5, BODY_EMPTY, WHEEL_2, ENGINE_1,
                        R"([{"Category":"Wheel","Level":1}])", true},
        // The table completes the car: closed until the body is put in.
        SavedGarageCase{"PoorWithABodyOnTheTable", 20, 5, BODY_EMPTY, WHEEL_2, ENGINE_1,
                        R"([{"Category":"Body","Level":1},{"Category":"Wheel","Level":1}])", false},
        // The money buys a part: closed until it is spent.
        SavedGarageCase{"ThePriceExactly", 300, 5, BODY_EMPTY, WHEEL_2, ENGINE_1, "[]", false},
        SavedGarageCase{"NothingAtAll", 0, 2, BODY_EMPTY, WHEEL_EMPTY, ENGINE_EMPTY, "[]", true},
        SavedGarageCase{"InDebt", -40, 2, BODY_EMPTY, WHEEL_2, ENGINE_1, "[]", true},
        // A body slot file that does not read: the slot starts empty.
        SavedGarageCase{"DamagedBodySlot", 0, 5, "{\"Category\":", WHEEL_2, ENGINE_1, "[]", true},
        SavedGarageCase{"DamagedTable", 0, 5, BODY_EMPTY, WHEEL_2, ENGINE_1, "[{", true},
        SavedGarageCase{"Complete", 0, 5, SlotRecord("Body", 3), WHEEL_2, ENGINE_1, "[]", true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
