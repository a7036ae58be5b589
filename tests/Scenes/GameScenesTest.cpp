// The shipped scenes played from a fresh data folder with the demo script, as
// a new player would (on stand-in race levels that end and pay), then started
// again on the same folder.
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
#include "Support/ThrowingSubscriber.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace {

using PhysicsMergeSystem::MergableObjectCategory;

// Plays the registered game scenes frame by frame and gathers the play log's lines in Lines. The
// tests drive it with a script or single taps, then compare the running game with the log and with
// the save files. Saves that shape a start are written before StartGame; a second start is
// RestartApp followed by StartGame on the same data folder.
class GameScenesTest : public TestSupport::AppFixture {
protected:
    // The demo script's seed (scripts/play): its part spots are this seed's.
    GameScenesTest() { Seed = 17; }

    // Builds the scenes first, since the log is made from them, and polls once before any frame so
    // that the Loading scene's line comes first. Lines is not cleared here; a test that starts
    // twice and wants only the second run's lines clears it itself.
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
    // Runs whole frames until the sum of frame times reaches `seconds`, so a part frame is rounded
    // up and zero runs nothing.
    void PlaySeconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) Frame();
    }
    void Poll() {
        for (const std::string& line : Log->Poll(App())) Lines.push_back(line);
    }
    // Queues one step at a time and runs frames until the pointer has finished it, so steps never
    // overlap. A script that does not parse, or has no steps, stops before any input; the ASSERT
    // leaves only this method, and the calling test goes on.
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
        // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as
        // an empty string.
        std::ifstream in(DataFolder() / key, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The rfind from position 0 is a starts-with test: the three bytes of the UTF-8 mark are
        // cut only when present, and text without them comes back whole.
        return text.rfind("\xEF\xBB\xBF", 0) == 0 ? text.substr(3) : text;
    }
    int SlotLevel(MergableObjectCategory c) const { return Scenes->Garage.SlotLevels.at(c)->Value(); }
    // Matches a whole line, not a part of one.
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

    // Leaves the merge tutorial's flag alone, so a test that needs that tutorial done too must
    // save it as well.
    void SkipRaceTutorial() { App().Saves().SaveBool("IsRaceSceneTutorialComplete", true); }
    // Looks at the scene before each frame, so a garage that is already open gets just the one
    // frame after the loop. Running out of time is not reported here; the caller checks the
    // scene's name.
    void PlayUntilGarage(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) {
            if (App().ActiveScene() && App().ActiveScene()->Name() == "Garage") break;
            Frame();
        }
        // The garage fills its table in its first frame, not when it is loaded, so one more frame
        // must run before the table is read.
        Frame();
    }

    std::unique_ptr<::Scenes::GameScenes> Scenes;
    // Declared after Scenes so that it is destroyed before the scenes it was built from.
    std::unique_ptr<::Scenes::PlayLog> Log;
    std::vector<std::string> Lines;
};

TEST_F(GameScenesTest, FreshStartGoesFromLoadingThroughTheTutorialRaceToTheGarageTutorial) {
    StartGame();
    PlayUntilGarage(40.0f);
    ASSERT_NE(App().ActiveScene(), nullptr);
    EXPECT_EQ(App().ActiveScene()->Name(), "Garage");
    // Compares only the log before the first mention of the car slots. If that text never comes,
    // find gives npos and the whole log is compared.
    EXPECT_EQ(AllLines().substr(0, AllLines().find("car slots")),
              "scene 0 (Loading) loaded\nscene 2 (Race) loaded\nrace level 1 started: GO!\nlevel 1 completed\n"
              "money earned in the race 1420\nbalance after the race 1420\nscene 1 (Garage) loaded\n");
    EXPECT_TRUE(Scenes->Garage.IsMergeTutorialActive->Value());
    // The tutorial's free wheel; the race's money pays for more than one part.
    EXPECT_EQ(::Scenes::TableContents(Scenes->Garage), (std::vector<std::pair<std::string, int>>{{"Wheel", 1}}));
    // The whole 1420 earned in the race is still there: the free wheel cost nothing.
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), 1420);
}

TEST_F(GameScenesTest, TheDemoScriptPlaysTheWholeLoopSavesEverythingAndASecondStartRestoresIt) {
    StartGame();
    PlayScript(MERGE_RACER_SOURCE_DIR "/scripts/demo.txt");
    EXPECT_EQ(App().ActiveScene()->Name(), "Garage") << AllLines();
    // The race tutorial, then the race of the complete car.
    EXPECT_EQ(Scenes->Race.Record->Started, 2) << AllLines();
    ASSERT_EQ(Scenes->Race.Record->Ends.size(), 2u) << AllLines();
    for (const auto& end : Scenes->Race.Record->Ends) EXPECT_TRUE(end.Completed) << AllLines();
    EXPECT_GE(Scenes->Counters->Purchases, 3) << AllLines();
    EXPECT_GE(Scenes->Counters->Merges, 1) << AllLines();
    for (MergableObjectCategory c : {MergableObjectCategory::Body, MergableObjectCategory::Engine,
                                     MergableObjectCategory::Wheel}) {
        EXPECT_GE(SlotLevel(c), 1) << AllLines();
    }
    EXPECT_FALSE(Scenes->Garage.IsMergeTutorialActive->Value());
    // The balance, table and slot levels are copied into locals because the second StartGame
    // replaces Scenes, and the restored game is compared with these copies.
    const long long balance = Vostrel::Scripts::Manager::BalanceManager::CurrentBalance();
    EXPECT_TRUE(Printed("balance after the race " + std::to_string(balance))) << AllLines();
    const auto table = ::Scenes::TableContents(Scenes->Garage);
    const int body = SlotLevel(MergableObjectCategory::Body);
    const int wheel = SlotLevel(MergableObjectCategory::Wheel);
    const int engine = SlotLevel(MergableObjectCategory::Engine);
    // Quitting comes before the reads below, so they see the folder as a finished session leaves
    // it.
    App().Quit();

    // Every save file, as the next start reads it.
    const Engine::SaveStore& saves = App().Saves();
    // The defaults passed to these loads are failing answers, false or -1, so a missing key cannot
    // pass for a saved value.
    EXPECT_TRUE(saves.LoadBool("IsRaceSceneTutorialComplete", false));
    EXPECT_TRUE(saves.LoadBool(Tutorial::MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, false));
    EXPECT_EQ(saves.LoadInt(Vostrel::Scripts::Manager::BalanceManager::BALANCE_SAVE_KEY, -1), balance);
    // The merge tutorial keeps the level the race tutorial reached; one race follows it.
    EXPECT_EQ(saves.LoadInt("CurrentLevel", -1), Tutorial::MergeSceneTutorial::TUTORIAL_LEVEL + 1);
    EXPECT_FALSE(saves.HasKey("IsBonusLevel"));
    // Compares the raw text, so field order and spacing count too: a body of level 2 must read
    // {"Category":"Body","Level":2}.
    EXPECT_EQ(SavedText("Body_Level_"), R"({"Category":"Body","Level":)" + std::to_string(body) + "}");
    EXPECT_EQ(SavedText("Wheel_Level_"), R"({"Category":"Wheel","Level":)" + std::to_string(wheel) + "}");
    EXPECT_EQ(SavedText("Engine_Level_"), R"({"Category":"Engine","Level":)" + std::to_string(engine) + "}");
    // The file holds the number of the next purchase, not of those made: after 6 purchases it
    // reads 7.
    EXPECT_EQ(SavedText("BuyObjectCostData"), std::to_string(Scenes->Counters->Purchases + 1));
    EXPECT_TRUE(saves.HasKey("MergeAreaObjList"));

    RestartApp();
    Lines.clear();
    StartGame();
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_FALSE(Scenes->Garage.IsMergeTutorialActive->Value());
    // Once completed, the tutorial is absent from the garage, not merely inactive.
    EXPECT_EQ(App().FindFirst<Tutorial::MergeSceneTutorial>(), nullptr);
    EXPECT_EQ(SlotLevel(MergableObjectCategory::Body), body);
    EXPECT_EQ(SlotLevel(MergableObjectCategory::Wheel), wheel);
    EXPECT_EQ(SlotLevel(MergableObjectCategory::Engine), engine);
    // Both sides are ordered lists, so the parts must come back in the same order, not just in the
    // same number.
    EXPECT_EQ(::Scenes::TableContents(Scenes->Garage), table);
    EXPECT_EQ(Vostrel::Scripts::Manager::BalanceManager::CurrentBalance(), balance);
}

// True only if there is at least one source and each one exists and is muted. No audio manager or
// no sources gives false, so a false result does not prove that sound can be heard.
bool SoundMuted() {
    auto* audio = Vostrel::Scripts::Audio::AudioManager::Instance();
    if (!audio || audio->Sources().empty()) return false;
    for (const auto& source : audio->Sources()) {
        if (!source.Get() || !source->Mute) return false;
    }
    return true;
}

TEST_F(GameScenesTest, SettingsSwitchesTurnSoundAndHapticsOffAndOnAndAreKeptForTheNextStart) {
    SkipRaceTutorial();
    StartGame();
    PlaySeconds(0.5f);
    ASSERT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_FALSE(SoundMuted());
    EXPECT_TRUE(VostrelHaptics::Scripts::Haptics::IsActive());

    // These calls only queue input; nothing reaches the game until the loop below runs the frames.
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
    PlaySeconds(0.5f);
    ASSERT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_TRUE(SoundMuted());
    EXPECT_FALSE(VostrelHaptics::Scripts::Haptics::IsActive());

    // Only the sound is switched back on, which shows the change works in that direction after a
    // restart as well.
    Engine::ScriptedPointer::Tap(::Scenes::SoundSwitchCentre());
    Engine::ScriptedPointer::Wait(2);
    while (Engine::ScriptedPointer::PendingFrames() > 0) Frame();
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(SavedText("IsSoundOn"), "true");
}

// A failing observer of the sound setting (a subscriber the game does not
// know of) costs neither the settings' start nor a tap on the switch.
TEST_F(GameScenesTest, ASettingWhoseObserverThrowsStillLoadsAppliesAndSaves) {
    SkipRaceTutorial();
    // Saved as off before the start, so that loading the settings changes the value and calls the
    // observer.
    App().Saves().SaveBool("IsSoundOn", false);
    App().Saves().SaveBool("IsHapticsOn", false);
    StartGame();
    auto* failing = App().CreateObject("Failing")->AddComponent<TestSupport::ThrowingSubscriber>();
    // The observer is created while Loading is active and must outlive the change to the garage to
    // hear the later tap.
    App().KeepAcrossScenes(&failing->Object());
    // Subscribed after StartGame, which creates the setting, but before the first frame, so the
    // observer is in place when the saved value is loaded.
    Scenes->IsSoundOn->OnValueChanged.Add(failing, &TestSupport::ThrowingSubscriber::Throw);
    PlaySeconds(0.5f);
    ASSERT_EQ(App().ActiveScene()->Name(), "Garage");
    EXPECT_GE(failing->Calls, 1);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, TestSupport::ThrowingSubscriber::FAILURE));
    // Both rows loaded and both settings applied.
    EXPECT_TRUE(SoundMuted());
    EXPECT_FALSE(VostrelHaptics::Scripts::Haptics::IsActive());

    // The number of calls during the start is not fixed, so the tap is measured from here: it must
    // add exactly one.
    const int calls = failing->Calls;
    Engine::ScriptedPointer::Tap(::Scenes::SoundSwitchCentre());
    Engine::ScriptedPointer::Wait(2);
    while (Engine::ScriptedPointer::PendingFrames() > 0) Frame();
    EXPECT_EQ(failing->Calls, calls + 1);
    EXPECT_TRUE(Scenes->IsSoundOn->Value());
    EXPECT_FALSE(SoundMuted());
    EXPECT_EQ(SavedText("IsSoundOn"), "true");
}

// The buy button is 500 x 200 pixels about its centre: a tap 2 pixels inside
// its edge, in the part its press feedback shrinks away, still buys.
TEST_F(GameScenesTest, ATapNearTheBuyButtonsEdgeBuys) {
    SkipRaceTutorial();
    App().Saves().SaveBool("IsMergeSceneTutorialComplete", true);
    // Enough money that a missing purchase points to the tap and not to the price.
    App().Saves().SaveInt("Balance_Money", 5000);
    StartGame();
    PlaySeconds(0.5f);
    ASSERT_EQ(App().ActiveScene()->Name(), "Garage");
    const Engine::Vector2 centre = ::Scenes::BuyButtonCentre();
    // Half the size less 2 pixels: 500 / 2 - 2 = 248 across and 200 / 2 - 2 = 98 along the other
    // axis.
    for (const Engine::Vector2 edge : {Engine::Vector2{centre.x - 248, centre.y}, Engine::Vector2{centre.x, centre.y + 98}}) {
        Engine::ScriptedPointer::Tap(edge);
        Engine::ScriptedPointer::Wait(30);
        while (Engine::ScriptedPointer::PendingFrames() > 0) Frame();
    }
    // One purchase for each tap: a lost tap would give fewer, a tap counted twice more.
    EXPECT_EQ(Scenes->Counters->Purchases, 2) << AllLines();
}

}  // namespace
