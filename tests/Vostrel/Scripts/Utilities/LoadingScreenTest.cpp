/*
 * Checks how the loading screen leaves build index 0: it waits for the analytics service, reads
 * the saved tutorial flag and requests one of two game scenes, which replaces it at the end of the
 * frame. Each game scene counts its builds, so a repeated load shows up even when the active index
 * looks right. Two kinds of service stand behind the app: a fake whose readiness the tests switch,
 * and one whose callbacks can be run repeatedly. The scene loader and the frame rate limiter are
 * tested on the same fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"
#include "Support/FakeAnalytics.h"
#include "Vostrel/Scripts/Utilities/FpsLimiter.h"
#include "Vostrel/Scripts/Utilities/LoadingScreen.h"
#include "Vostrel/Scripts/Utilities/SceneLoader.h"

using namespace Engine;
using TestSupport::FakeAnalytics;
using Vostrel::Scripts::Utilities::FpsLimiter;
using Vostrel::Scripts::Utilities::LoadingScreen;
using Vostrel::Scripts::Utilities::SceneLoader;

namespace {

// An analytics service that keeps its on-ready callbacks and runs all of them
// whenever the test says so, as often as it says so.
class RepeatingAnalytics final : public AnalyticsService {
public:
    // Stays false even after RunAll, so the loading screen has to go through the callback and
    // cannot find the service ready.
    bool IsReady() const override { return false; }
    void AddOnReady(std::function<void()> callback) override { Callbacks.push_back(std::move(callback)); }
    void Initialize() override {}
    void LevelStarted(int) override {}
    void LevelFailed(int) override {}
    void LevelCompleted(int) override {}
    void RunAll() {
        // The callbacks stay in the list after they run, so a second RunAll calls the same ones
        // again. None may register another while this loop runs, as growing the vector would
        // invalidate its iterators.
        for (auto& cb : Callbacks) cb();
    }
    std::vector<std::function<void()>> Callbacks;
};

class LoadingScreenTest : public TestSupport::AppFixture {
protected:
    static constexpr int LOADING = 0;

    void SetUp() override {
        AppFixture::SetUp();
        RegisterGameScenes();
    }

    void RegisterGameScenes() {
        // Build counts start again with each registration, so they cover just the current app.
        Builds[1] = Builds[2] = 0;
        for (int index : {1, 2}) {
            // The index is captured by value because the builder runs later, when the scene is
            // loaded and the loop variable is gone.
            App().RegisterScene(index, "Game" + std::to_string(index), [this, index](Scene& s) {
                ++Builds[index];
                s.CreateObject("Game" + std::to_string(index));
            });
        }
    }

    FakeAnalytics& InstallFake(bool ready) {
        auto fake = std::make_unique<FakeAnalytics>();
        // Taken before the pointer is moved into the app, which owns the fake from then on. The
        // reference is good for as long as the app keeps that service.
        FakeAnalytics& ref = *fake;
        ref.SetReady(ready);
        App().SetAnalytics(std::move(fake));
        return ref;
    }

    LoadingScreen* LoadLoadingScene(int sceneToLoad, int tutorialScene) {
        LoadingScreen* screen = nullptr;
        LoadScene(
            [&](Scene& s) {
                screen = s.CreateObject("Loading")->AddComponent<LoadingScreen>();
                screen->SceneToLoad = sceneToLoad;
                screen->RaceTutorialTargetSceneIndex = tutorialScene;
            },
            LOADING);
        // Points into the loaded scene, so it must not be used once that scene has been replaced
        // or the object destroyed.
        return screen;
    }

    int ActiveIndex() { return App().ActiveScene()->BuildIndex(); }

    int Builds[3] = {0, 0, 0};
};

struct FlagCase {
    std::optional<bool> SavedFlag;  // nullopt: never saved
    int ExpectedScene;
};

TEST_F(LoadingScreenTest, PicksTheGameSceneByTheSavedTutorialFlag) {
    // With SceneToLoad 1 and tutorial scene 2, a saved true picks 1. A saved false and a missing
    // flag both pick 2, so a new player gets the tutorial.
    const FlagCase cases[] = {{true, 1}, {false, 2}, {std::nullopt, 2}};
    for (const FlagCase& c : cases) {
        SCOPED_TRACE(c.SavedFlag ? (*c.SavedFlag ? "saved true" : "saved false") : "never saved");
        RestartApp();
        // The restarted app knows no scenes, so they are registered again before the loading scene
        // asks for one.
        RegisterGameScenes();
        // Saves outlive a restart, so the flag of the previous case would otherwise still be there
        // for the never-saved one.
        App().Saves().DeleteAll();
        Logs().Clear();
        if (c.SavedFlag) App().Saves().SaveBool(LoadingScreen::IS_RACE_SCENE_TUTORIAL_COMPLETE, *c.SavedFlag);
        InstallFake(true);
        LoadLoadingScene(1, 2);
        EXPECT_EQ(ActiveIndex(), LOADING);  // the load waits for the end of the frame
        RunFrames(1);
        EXPECT_EQ(ActiveIndex(), c.ExpectedScene);
        EXPECT_EQ(Builds[c.ExpectedScene], 1);
        if (!c.SavedFlag) {
            EXPECT_TRUE(Logs().Has(LogLevel::Info, "Save key not found: IsRaceSceneTutorialComplete"));
        }
    }
}

TEST_F(LoadingScreenTest, WaitsForTheAnalyticsServiceAndAsksItToInitialiseOnce) {
    App().Saves().SaveBool(LoadingScreen::IS_RACE_SCENE_TUTORIAL_COMPLETE, true);
    FakeAnalytics& fake = InstallFake(false);
    LoadLoadingScene(1, 2);
    EXPECT_EQ(fake.InitializeCalls(), 1);
    EXPECT_EQ(fake.AddOnReadyCalls(), 1);

    RunFrames(120);
    EXPECT_EQ(ActiveIndex(), LOADING);  // no time-out of its own
    EXPECT_EQ(Time::TargetFrameRate(), LoadingScreen::START_FRAME_RATE);

    // Becoming ready runs the stored callback, which requests the scene. The frame after it
    // carries out the load.
    fake.SetReady(true);
    RunFrames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    RunFrames(5);
    EXPECT_EQ(Builds[1], 1);
    EXPECT_EQ(fake.InitializeCalls(), 1);
}

TEST_F(LoadingScreenTest, ReadyServiceIsNotAskedToInitialise) {
    FakeAnalytics& fake = InstallFake(true);
    // Both targets are scene 2, so the result does not depend on the tutorial flag.
    LoadLoadingScene(2, 2);
    EXPECT_EQ(fake.InitializeCalls(), 0);
    EXPECT_EQ(fake.AddOnReadyCalls(), 0);
    RunFrames(1);
    EXPECT_EQ(ActiveIndex(), 2);
}

TEST_F(LoadingScreenTest, SetsTheTargetFrameRateBeforeItsFirstFrame) {
    InstallFake(false);
    LoadLoadingScene(1, 2);
    // Loading alone leaves the rate as it was; the screen sets it during the first frame run
    // below. FpsLimiter differs in setting its rate without any frame.
    EXPECT_NE(Time::TargetFrameRate(), 60);
    RunFrames(1);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
}

TEST_F(LoadingScreenTest, OnReadyCallbackRunsAtMostOnce) {
    auto service = std::make_unique<RepeatingAnalytics>();
    RepeatingAnalytics& analytics = *service;
    App().SetAnalytics(std::move(service));
    LoadingScreen* screen = LoadLoadingScene(2, 2);
    // Keep the loading screen alive through the load to see a second call.
    App().KeepAcrossScenes(&screen->Object());
    ASSERT_EQ(analytics.Callbacks.size(), 1u);

    analytics.RunAll();
    RunFrames(1);
    EXPECT_EQ(ActiveIndex(), 2);
    EXPECT_EQ(Builds[2], 1);

    // The screen is still alive here, so it must itself ignore the second call. The build count
    // and the empty pending load together show that no request was made.
    analytics.RunAll();
    RunFrames(1);
    EXPECT_EQ(Builds[2], 1);
    EXPECT_EQ(App().PendingSceneLoad(), std::nullopt);
}

TEST_F(LoadingScreenTest, CallbackOfADestroyedLoadingScreenDoesNothing) {
    auto service = std::make_unique<RepeatingAnalytics>();
    RepeatingAnalytics& analytics = *service;
    App().SetAnalytics(std::move(service));
    LoadingScreen* screen = LoadLoadingScene(2, 2);
    // The service still holds the callback after the object is gone. The frame below completes the
    // destruction before the callback runs, so it has to notice that its screen no longer exists.
    App().Destroy(&screen->Object());
    RunFrames(1);

    analytics.RunAll();
    RunFrames(1);
    EXPECT_EQ(ActiveIndex(), LOADING);
    EXPECT_EQ(Builds[2], 0);
}

TEST_F(LoadingScreenTest, SceneLoaderReplacesEveryLoadedSceneAtTheEndOfTheFrame) {
    SceneLoader* loader = nullptr;
    LoadScene([&](Scene& s) {
        loader = s.CreateObject("Loader")->AddComponent<SceneLoader>();
        loader->SceneIndex = 1;
    });
    loader->LoadScene();
    // LoadScene only places a request, so the loader's own scene stays active until the frame
    // ends.
    EXPECT_EQ(ActiveIndex(), 0);
    RunFrames(1);
    EXPECT_EQ(ActiveIndex(), 1);
    EXPECT_EQ(App().ActiveScene()->FindObject("Loader"), nullptr);
}

TEST_F(LoadingScreenTest, FpsLimiterSetsTheTargetFrameRateAtCreation) {
    // TargetFps is assigned after AddComponent returns, yet 30 takes effect with no frame run, so
    // the limiter reads the field once the scene has been composed.
    LoadScene([](Scene& s) { s.CreateObject("Limiter")->AddComponent<FpsLimiter>()->TargetFps = 30; });
    EXPECT_EQ(Time::TargetFrameRate(), 30);
}

}  // namespace
