// A quick-time badge's countdown: the bar drains, the badge goes at the end or is put away when cancelled.
#include "Scripts/QuickTimeEvents/QteProcess.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Support/RaceHudScene.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

using QuickTimeEvents::QteProcess;
using TestSupport::RaceHudOptions;
using Vostrel::Scripts::UI::VostrelProgressBar;

namespace {

// Follows a badge's countdown from spawn to its end, to a cancel or to the unloading of its scene.
// SpawnOne loads a HUD with a given duration and returns the spawned badge, and the tests then
// advance time and read the bar, the process and the number of end calls. Where a badge may be
// destroyed, a test holds it through a Handle, which turns false once the object is gone, as a raw
// pointer would dangle.
struct DrainCase {
    std::string Name;
    float Duration;
    float At;        // seconds after the spawn
    float Progress;  // the bar then
};
void PrintTo(const DrainCase& c, std::ostream* os) {
    *os << c.Name << ": " << c.Duration << " s badge at " << c.At << " s shows " << c.Progress;
}

class QteProcessTest : public TestSupport::RaceHudFixture {
protected:
    // A HUD with only the badge area, and one badge spawned in it.
    Engine::SceneObject* SpawnOne(float duration) {
        RaceHudOptions o;
        o.WithCountDown = false;
        o.WithGauge = false;
        o.WithTutorial = false;
        o.WithCar = false;
        // The duration goes into the assets before the HUD is loaded, so that the badge spawned
        // later counts with it.
        Assets->BadgeDuration = duration;
        LoadHud(o);
        RunFrames(1);
        Hud.BadgeSpawner->Spawn();
        const auto badges = Hud.Badges();
        return badges.empty() ? nullptr : badges.back();
    }
    static VostrelProgressBar* Bar(Engine::SceneObject* badge) { return badge->GetComponent<VostrelProgressBar>(); }
    static QteProcess* Process(Engine::SceneObject* badge) { return badge->GetComponent<QteProcess>(); }
    // Counts how often the badge's end list ran, by the entries it leaves in the shared call log.
    int EndCalls() const {
        int n = 0;
        for (const auto& c : Assets->Calls) n += c == "BadgeEnd" ? 1 : 0;
        return n;
    }
};

class QteDrainTest : public QteProcessTest, public ::testing::WithParamInterface<DrainCase> {};

TEST_P(QteDrainTest, TheBarDrainsFromFullToEmptyOverTheDuration) {
    const DrainCase& c = GetParam();
    Engine::SceneObject* badge = SpawnOne(c.Duration);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(Process(badge)->IsWorking());
    // The bar is already full right after the spawn, before any frame has run.
    EXPECT_EQ(Bar(badge)->Progress(), 1.0f);
    RunSeconds(c.At);
    // A 2 s badge loses 0.5 per second, so after 0.5 s it shows 0.75. One frame of 1/60 s moves it
    // by about 0.008, so the tolerance covers a frame or two of slip.
    EXPECT_NEAR(Bar(badge)->Progress(), c.Progress, 0.02f);
    EXPECT_EQ(EndCalls(), 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, QteDrainTest,
                         ::testing::Values(DrainCase{"TwoSecondsAtAQuarter", 2, 0.5f, 0.75f},
                                           DrainCase{"TwoSecondsHalfway", 2, 1, 0.5f},
                                           DrainCase{"TwoSecondsNearTheEnd", 2, 1.5f, 0.25f},
                                           DrainCase{"FourSecondsHalfway", 4, 2, 0.5f}),
                         [](const auto& info) { return info.param.Name; });

struct EndCase {
    std::string Name;
    float Duration;
    // Frames after the spawn until the badge is gone (the last one may slip a frame by rounding).
    int MinFrames, MaxFrames;
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.Name << ": " << c.Duration << " s"; }
class QteEndTest : public QteProcessTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(QteEndTest, AtTheEndTheEndListRunsOnceAndTheBadgeIsRemoved) {
    const EndCase& c = GetParam();
    const Engine::Handle<Engine::SceneObject> badge(SpawnOne(c.Duration));
    ASSERT_TRUE(badge);
    int frames = 0;
    // The cap of 1000 frames keeps the test from hanging if the badge never goes away.
    while (badge && frames < 1000) {
        // Checked while the badge still exists, so the end list and the removal must fall within
        // the same frame.
        EXPECT_EQ(EndCalls(), 0);
        RunFrames(1);
        ++frames;
    }
    EXPECT_GE(frames, c.MinFrames);
    EXPECT_LE(frames, c.MaxFrames);
    EXPECT_EQ(EndCalls(), 1);
    EXPECT_TRUE(Hud.Badges().empty());
    // Another second shows that the end list does not run again once the badge is gone.
    RunSeconds(1);
    EXPECT_EQ(EndCalls(), 1);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

// One second is 60 frames, with 61 allowed for rounding.
INSTANTIATE_TEST_SUITE_P(Durations, QteEndTest,
                         ::testing::Values(EndCase{"OneSecond", 1, 60, 61},
                                           // A zero-length countdown ends at the next tween update.
                                           EndCase{"Zero", 0, 1, 1}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(QteProcessTest, CancelStopsWithoutTheEndListAndPutsTheBadgeAway) {
    Engine::SceneObject* badge = SpawnOne(2);
    const Engine::Handle<Engine::SceneObject> handle(badge);
    RunSeconds(0.5f);
    // Cancel differs from the natural end: the object is deactivated but not destroyed, its
    // percentage returns to 0 and the end list stays silent.
    Process(badge)->Cancel();
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_FALSE(Process(badge)->IsWorking());
    EXPECT_EQ(Process(badge)->CurrentProcessPercentage(), 0.0f);
    // Only 1.5 s of the countdown were left, so one still running would have ended and removed the
    // badge by now.
    RunSeconds(3);
    EXPECT_TRUE(handle);
    EXPECT_EQ(EndCalls(), 0);
    // A second cancel only puts it away again.
    Process(badge)->Cancel();
    RunFrames(1);
    EXPECT_TRUE(handle);
    EXPECT_FALSE(badge->ActiveSelf());
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0);
}

TEST_F(QteProcessTest, ABadgeUnloadedWithItsSceneMidwayLeavesNothingRunning) {
    SpawnOne(2);
    RunSeconds(0.5f);
    // Replaces the scene with 1.5 s still to run. The 3 s that follow would expose a countdown
    // that outlived its badge, through an end call or an error.
    LoadScene([](Engine::Scene& s) { s.CreateObject("Garage"); }, 1);
    RunSeconds(3);
    EXPECT_EQ(EndCalls(), 0);
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

TEST_F(QteProcessTest, WithoutABarTheCountdownStillRunsAndEnds) {
    Engine::Handle<Engine::SceneObject> badge;
    LoadScene([&](Engine::Scene& s) {
        Engine::SceneObject* o = s.CreateObject("QteBadge");
        // Only the process is added here, with no progress bar beside it, which is what triggers
        // the error below.
        o->AddComponent<QteProcess>()->ProcessDuration = 0.5f;
        badge = o;
    });
    EXPECT_EQ(ErrorCount(QteProcess::NO_BAR_ERROR), 1);
    RunSeconds(1);
    EXPECT_FALSE(badge);
    // The total is still one after the whole countdown, so the missing bar is reported once and
    // not on each update.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 1);
}

}  // namespace
