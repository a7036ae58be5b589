// The shipped game played with the demo script from a fresh data folder: at
// the end of every frame the save files on disk agree with the game as it
// runs (balance, level, buy count, table) and with each other (every bought
// part exists once), so a crash after any frame restarts into a state the
// player really had.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/PointerScript.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Scenes/GameScenes.h"
#include "Support/AppFixture.h"
#include "Support/SavedGame.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace {

using PhysicsMergeSystem::MergableObjectSaveData;
using Vostrel::Scripts::Manager::BalanceManager;

class GameSavesTest : public TestSupport::AppFixture {
protected:
    GameSavesTest() { Seed = 17; }  // the demo script's seed

    // Plays the demo, calling `check` after every frame with what happened in it.
    void PlayDemo(const std::function<void(const std::vector<std::string>&)>& check) {
        Scenes = std::make_unique<::Scenes::GameScenes>(::Scenes::RegisterGameScenes(App()));
        ::Scenes::PlayLog log(*Scenes);
        App().LoadSceneNow(::Scenes::LOADING_SCENE);
        log.Poll(App());
        std::ifstream in(MERGE_RACER_SOURCE_DIR "/scripts/demo.txt");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const App::PointerScriptResult script = App::ParsePointerScript(text);
        ASSERT_EQ(script.Error, "");
        for (const App::PointerStep& step : script.Steps) {
            App::QueuePointerStep(step, FRAME);
            while (Engine::ScriptedPointer::PendingFrames() > 0) {
                RunFrames(1);
                check(log.Poll(App()));
                if (HasFatalFailure() || Faults > 20) return;
            }
        }
    }

    // Every disagreement between the disk and the running game after this frame.
    std::vector<std::string> Disagreements() {
        std::vector<std::string> faults;
        const TestSupport::SavedGame saved = TestSupport::ReadSavedGame(DataFolder(), false);
        for (const std::string& complaint : saved.Complaints) faults.push_back("a file does not load: " + complaint);
        const std::string scene = App().ActiveScene() ? App().ActiveScene()->Name() : "";
        // A garage loaded at this frame's end restores its table in its first frame.
        const bool garageRunning = scene == "Garage" && _lastScene == "Garage";
        _lastScene = scene;
        for (const std::string& fault : TestSupport::PartFaults(saved, Scenes->Garage.Options.Tiers.at(0).SpawnCount)) {
            faults.push_back(fault);
        }
        if (saved.Balance != BalanceManager::CurrentBalance()) {
            faults.push_back("saved balance " + std::to_string(saved.Balance) + ", the game's " +
                             std::to_string(BalanceManager::CurrentBalance()));
        }
        if (scene == "Race" && saved.Level != Scenes->Race.CurrentLevel->Value()) {
            faults.push_back("saved level " + std::to_string(saved.Level) + ", the race's " +
                             std::to_string(Scenes->Race.CurrentLevel->Value()));
        }
        if (garageRunning) {
            const auto* price = App().FindFirst<PhysicsMergeSystem::BuyMergableObjectCostData>();
            if (price && saved.BuyCount != price->BuyCount()) {
                faults.push_back("saved buy count " + std::to_string(saved.BuyCount) + ", the garage's " +
                                 std::to_string(price->BuyCount()));
            }
            std::vector<std::pair<std::string, int>> savedTable;
            for (const MergableObjectSaveData& part : saved.Table) {
                savedTable.emplace_back(PhysicsMergeSystem::CategoryName(part.Category), part.Level);
            }
            if (savedTable != ::Scenes::TableContents(Scenes->Garage)) {
                std::string text = "the saved table list is not the table's: saved";
                for (const auto& [name, level] : savedTable) text += " " + name + " " + std::to_string(level);
                text += "; on the table";
                for (const auto& [name, level] : ::Scenes::TableContents(Scenes->Garage)) {
                    text += " " + name + " " + std::to_string(level);
                }
                faults.push_back(text);
            }
        }
        return faults;
    }

    std::unique_ptr<::Scenes::GameScenes> Scenes;
    int Faults = 0;

private:
    std::string _lastScene;
};

TEST_F(GameSavesTest, AfterEveryFrameOfTheDemoTheFilesOnDiskAgreeWithTheGame) {
    int frame = 0;
    // The player actions of the demo, seen in the frames they happened in.
    int purchases = 0, merges = 0, slotDrops = 0, raceEnds = 0;
    PlayDemo([&](const std::vector<std::string>& happened) {
        ++frame;
        for (const std::string& line : happened) {
            purchases += line.rfind("bought part", 0) == 0;
            merges += line == "merged two parts";
            slotDrops += line.rfind("slots:", 0) == 0;
            raceEnds += line.find(" completed") != std::string::npos;
        }
        for (const std::string& fault : Disagreements()) {
            ADD_FAILURE() << "frame " << frame << ": " << fault;
            ++Faults;
        }
    });
    EXPECT_EQ(Faults, 0);
    // The demo did what it is there to do.
    EXPECT_GE(purchases, 6);
    EXPECT_GE(merges, 3);
    EXPECT_GE(slotDrops, 2);
    EXPECT_EQ(raceEnds, 2);
}

}  // namespace
