// The shipped scenes played from a fresh data folder with the garage demo
// script, as a new player would, then started again on the same folder.
#include "Scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "App/PointerScript.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Save/SaveStore.h"
#include "Scripts/Tutorial/MergeSceneTutorial.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace {

using PhysicsMergeSystem::MergableObjectCategory;

class GameScenesTest : public TestSupport::AppFixture {
protected:
    void StartGame() {
        Scenes = std::make_unique<::Scenes::GameScenes>(::Scenes::RegisterGameScenes(App()));
        Log = std::make_unique<::Scenes::PlayLog>(*Scenes);
        App().LoadSceneNow(::Scenes::LOADING_SCENE);
        Poll();
    }
    void Frame() {
        RunFrames(1);
        Poll();
    }
    void PlaySeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) Frame();
    }
    void Poll() {
        for (const std::string& line : Log->Poll(App())) Lines.push_back(line);
    }
    void PlayScript(const std::string& file) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const App::PointerScriptResult script = App::ParsePointerScript(text);
        ASSERT_EQ(script.Error, "");
        ASSERT_FALSE(script.Steps.empty());
        for (const App::PointerStep& step : script.Steps) {
            App::QueuePointerStep(step, FRAME);
            while (Engine::ScriptedPointer::PendingFrames() > 0) Frame();
        }
    }
    // A save file's text after its byte-order mark.
    std::string SavedText(const std::string& key) const {
        std::ifstream in(DataFolder() / key, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
    }
    int SlotLevel(MergableObjectCategory c) const { return Scenes->Garage.SlotLevels.at(c)->Value(); }
    bool Printed(const std::string& line) const {
        for (const std::string& l : Lines) {
            if (l == line) return true;
        }
        return false;
    }
    std::string AllLines() const {
        std::string out;
        for (const std::string& l : Lines) out += l + "\n";
        return out;
    }

    std::unique_ptr<::Scenes::GameScenes> Scenes;
    std::unique_ptr<::Scenes::PlayLog> Log;
    std::vector<std::string> Lines;
};

TEST_F(GameScenesTest, FreshStartGoesFromLoadingThroughTheRaceStandInToTheGarageTutorial) {
    StartGame();
    PlaySeconds(::Scenes::RACE_STANDIN_SECONDS + 0.5f);
    ASSERT_NE(App().ActiveScene(), nullptr);
    EXPECT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_EQ(AllLines().substr(0, AllLines().find("car slots")),
              "scene 0 (Loading) loaded\nscene 2 (Race) loaded\nscene 1 (Garage) loaded\n");
    EXPECT_TRUE(Scenes->Garage.IsMergeTutorialActive->Value());
    // The tutorial's free wheel and the money for one part.
    EXPECT_EQ(::Scenes::TableContents(Scenes->Garage), (std::vector<std::pair<std::string, int>>{{"Wheel", 1}}));
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 100);
}

TEST_F(GameScenesTest, TheDemoScriptPlaysTheTutorialSavesEverythingAndASecondStartRestoresIt) {
    StartGame();
    PlayScript(MERGE_RACER_SOURCE_DIR "/scripts/garage-demo.txt");
    EXPECT_EQ(Scenes->Counters->Purchases, 1) << AllLines();
    EXPECT_EQ(Scenes->Counters->Merges, 1) << AllLines();
    EXPECT_TRUE(Printed("slots: Body empty Engine empty Wheel level 2")) << AllLines();
    EXPECT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_FALSE(Scenes->Garage.IsMergeTutorialActive->Value());
    App().Quit();

    // Every save file, as the next start reads it.
    const Engine::SaveStore& saves = App().Saves();
    EXPECT_TRUE(saves.LoadBool(Tutorial::MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, false));
    EXPECT_EQ(saves.LoadInt(Vostrel::Scripts::Manager::BalanceManager::BALANCE_SAVE_KEY, -1), 0);
    EXPECT_EQ(saves.LoadInt("CurrentLevel", -1), Tutorial::MergeSceneTutorial::TUTORIAL_LEVEL);
    EXPECT_EQ(SavedText("Wheel_Level_"), R"({"Category":"Wheel","Level":2})");
    EXPECT_EQ(SavedText("MergeAreaObjList"), "[]");
    EXPECT_EQ(SavedText("BuyObjectCostData"), "2");
    EXPECT_FALSE(saves.HasKey("Body_Level_"));
    EXPECT_FALSE(saves.HasKey("Engine_Level_"));
    EXPECT_FALSE(saves.HasKey("IsRaceSceneTutorialComplete"));

    RestartApp();
    Lines.clear();
    StartGame();
    PlaySeconds(::Scenes::RACE_STANDIN_SECONDS + 0.5f);
    EXPECT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_FALSE(Scenes->Garage.IsMergeTutorialActive->Value());
    EXPECT_EQ(App().FindFirst<Tutorial::MergeSceneTutorial>(), nullptr);
    EXPECT_EQ(SlotLevel(MergableObjectCategory::Wheel), 2);
    EXPECT_EQ(SlotLevel(MergableObjectCategory::Body), -1);
    EXPECT_EQ(SlotLevel(MergableObjectCategory::Engine), -1);
    EXPECT_TRUE(::Scenes::TableContents(Scenes->Garage).empty());
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 0);
}

bool SoundMuted() {
    auto* audio = Vostrel::Scripts::Audio::AudioManager::Instance();
    if (!audio || audio->Sources().empty()) return false;
    for (const auto& source : audio->Sources()) {
        if (!source.Get() || !source->Mute) return false;
    }
    return true;
}

TEST_F(GameScenesTest, SettingsSwitchesTurnSoundAndHapticsOffAndOnAndAreKeptForTheNextStart) {
    StartGame();
    PlaySeconds(::Scenes::RACE_STANDIN_SECONDS + 0.5f);
    ASSERT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_FALSE(SoundMuted());
    EXPECT_TRUE(VostrelHaptics::Scripts::Haptics::IsActive());

    Engine::ScriptedPointer::Tap(::Scenes::SoundSwitchCentre());
    Engine::ScriptedPointer::Wait(2);
    Engine::ScriptedPointer::Tap(::Scenes::HapticsSwitchCentre());
    Engine::ScriptedPointer::Wait(2);
    while (Engine::ScriptedPointer::PendingFrames() > 0) Frame();
    EXPECT_FALSE(Scenes->IsSoundOn->Value());
    EXPECT_TRUE(SoundMuted());
    EXPECT_FALSE(VostrelHaptics::Scripts::Haptics::IsActive());
    EXPECT_EQ(SavedText("IsSoundOn"), "false");
    EXPECT_EQ(SavedText("IsHapticsOn"), "false");

    RestartApp();
    StartGame();
    PlaySeconds(::Scenes::RACE_STANDIN_SECONDS + 0.5f);
    ASSERT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_TRUE(SoundMuted());
    EXPECT_FALSE(VostrelHaptics::Scripts::Haptics::IsActive());

    Engine::ScriptedPointer::Tap(::Scenes::SoundSwitchCentre());
    Engine::ScriptedPointer::Wait(2);
    while (Engine::ScriptedPointer::PendingFrames() > 0) Frame();
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(SavedText("IsSoundOn"), "true");
}

}  // namespace
