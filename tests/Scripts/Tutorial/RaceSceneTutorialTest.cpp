// The race tutorial's saved flag and the removal of the tutorial once it is done.
#include "Scripts/Tutorial/RaceSceneTutorial.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Save/SaveStore.h"
#include "Support/RaceHudScene.h"
#include "Support/ThrowingSubscriber.h"

using TestSupport::RaceHudOptions;
using Tutorial::RaceSceneTutorial;

namespace {

// The UTF-8 byte order mark. The tests here expect it in front of a saved value, so a finished
// tutorial's file holds these three bytes and then "true".
const std::string BOM = "\xEF\xBB\xBF";
const std::string KEY = "IsRaceSceneTutorialComplete";

struct SavedCase {
    std::string Name;
    // Empty means that no file is written at all, which is a different case from a file with
    // unreadable content.
    std::optional<std::string> File;  // the saved flag's file before the scene, if any
    bool Pending;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// SavedCase.
void PrintTo(const SavedCase& c, std::ostream* os) {
    *os << c.Name << (c.Pending ? ": pending" : ": done");
}

class RaceSceneTutorialTest : public TestSupport::RaceHudFixture {
protected:
    RaceHudOptions TutorialOnly() {
        RaceHudOptions o;
        o.WithCountDown = false;
        o.WithGauge = false;
        o.WithCar = false;
        return o;
    }
    std::filesystem::path FlagFile() const { return DataFolder() / KEY; }
    // Binary mode keeps the bytes unconverted, so the byte order mark takes part in the
    // comparison. A file that can't be opened reads as an empty string.
    std::string ReadFlagFile() const {
        std::ifstream in(FlagFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

class RaceSceneTutorialSavedTest : public RaceSceneTutorialTest, public ::testing::WithParamInterface<SavedCase> {};

TEST_P(RaceSceneTutorialSavedTest, PublishesThePendingTutorialAndRemovesADoneOne) {
    const SavedCase& c = GetParam();
    // The file has to be there before the scene loads. The temporary stream closes at the end of
    // the statement, so its content is on disk by then.
    if (c.File) std::ofstream(FlagFile(), std::ios::binary) << *c.File;
    LoadHud(TutorialOnly());
    EXPECT_EQ(Assets->IsTutorialActive->Value(), c.Pending);
    // Handles are taken while both objects still exist. They turn false once the object is
    // destroyed, whereas a plain pointer could not be tested after the frames below.
    const Engine::Handle<Engine::SceneObject> tutorial(&Hud.Tutorial->Object());
    const Engine::Handle<Engine::SceneObject> step(Hud.TutorialStep);
    RunFrames(2);
    EXPECT_EQ(static_cast<bool>(tutorial), c.Pending);
    EXPECT_EQ(static_cast<bool>(step), c.Pending);
    // Reading never writes.
    if (c.File) {
        EXPECT_EQ(ReadFlagFile(), *c.File);
    } else {
        EXPECT_FALSE(std::filesystem::exists(FlagFile()));
    }
}

// Only a readable "true" counts as done. A missing file, "false", a number or cut-off text all
// leave the tutorial pending, so a damaged save shows the tutorial again instead of hiding it.
INSTANTIATE_TEST_SUITE_P(Saves, RaceSceneTutorialSavedTest,
                         ::testing::Values(SavedCase{"NoSaveFile", std::nullopt, true},
                                           SavedCase{"SavedDone", BOM + "true", false},
                                           SavedCase{"SavedNotDone", BOM + "false", true},
                                           SavedCase{"NotABoolean", BOM + "17", true},
                                           SavedCase{"Garbage", "{\"tr", true}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(RaceSceneTutorialTest, CompletingSavesTheFlagAndTheNextRaceHasNoTutorial) {
    LoadHud(TutorialOnly());
    RunFrames(1);
    int notified = 0;
    // Added after loading, so the count covers only the change made by completing, not the value
    // published at load.
    Assets->IsTutorialActive->OnValueChanged.Add([&] { ++notified; });
    Hud.Tutorial->CompleteTutorial();
    EXPECT_FALSE(Assets->IsTutorialActive->Value());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(ReadFlagFile(), BOM + "true");
    // This race keeps its tutorial objects; the scene data hides them.
    RunFrames(2);
    EXPECT_NE(App().FindFirst<RaceSceneTutorial>(), nullptr);

    // The second load finds the file written above. The flag is already false before a frame has
    // run, and the tutorial object is gone one frame later.
    LoadHud(TutorialOnly());
    const Engine::Handle<Engine::SceneObject> tutorial(&Hud.Tutorial->Object());
    EXPECT_FALSE(Assets->IsTutorialActive->Value());
    RunFrames(1);
    EXPECT_FALSE(tutorial);
}

TEST_F(RaceSceneTutorialTest, AFailingObserverDoesNotKeepTheCompletionFromBeingSaved) {
    LoadHud(TutorialOnly());
    auto* failing = Hud.Tutorial->Object().AddComponent<TestSupport::ThrowingSubscriber>();
    // The observer throws during the change notification. The error must be logged once and the
    // file still written, so the exception may not escape from CompleteTutorial.
    Assets->IsTutorialActive->OnValueChanged.Add(failing, &TestSupport::ThrowingSubscriber::Throw);
    Hud.Tutorial->CompleteTutorial();
    EXPECT_EQ(failing->Calls, 1);
    EXPECT_EQ(ErrorCount(TestSupport::ThrowingSubscriber::FAILURE), 1);
    EXPECT_EQ(ReadFlagFile(), BOM + "true");
}

TEST_F(RaceSceneTutorialTest, WithoutAFlagAssetTheSavedStateStillDecides) {
    // Saved before the scene loads, so the component finds a finished tutorial although it has no
    // flag asset to publish to.
    App().Saves().SaveBool(KEY, true);
    LoadScene([](Engine::Scene& s) { s.CreateObject("RaceTutorial")->AddComponent<RaceSceneTutorial>(); });
    EXPECT_EQ(ErrorCount(RaceSceneTutorial::NO_FLAG_ERROR), 1);
    RunFrames(1);
    EXPECT_EQ(App().FindFirst<RaceSceneTutorial>(), nullptr);
}

}  // namespace
