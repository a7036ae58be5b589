// A level object moving there and back for good, and its loop ending with it.
#include "Vostrel/Scripts/LevelDesign/LoopMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <set>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::LevelDesign::LoopMovement;

namespace {

// The times used in these tests are multiples of this step, so each falls on a whole frame.
constexpr float STEP = 0.05f;

// Rounds instead of truncating, because a quotient such as 0.2 / 0.05 can come out just below 4 in
// floating point and would lose a frame.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / STEP)); }

class LoopMovementTest : public TestSupport::AppFixture {
protected:
    // A platform (child of a shifted holder) rising by 2 over 1 s: 1 s wait
    // at the bottom, 0.5 s at the top, linear both ways, no start delay.
    LoopMovement* MakePlatform(Scene& s) {
        SceneObject* holder = s.CreateObject("Holder");
        // The shift makes local and world positions differ: the platform is at x = 1 in the holder
        // and x = 6 in the world. A move that mixed up the two spaces would show in x.
        holder->GetTransform().SetPosition({5, 0, 0});
        Platform = s.CreateObject("Platform", holder);
        Platform->GetTransform().SetLocalPosition({1, 0, 0});
        auto* loop = Platform->AddComponent<LoopMovement>();
        loop->MoveVector = {0, 2, 0};
        loop->TravelTime = 1;
        loop->WaitAfterEnd = 0.5f;
        loop->WaitAfterComeBack = 1;
        loop->RandomDelay = false;
        loop->TravelCurve = Ease::Linear;
        loop->ComeBackCurve = Ease::Linear;
        return loop;
    }
    SceneObject* Platform = nullptr;
};

// One point of the expected timeline: Time counts in seconds from the scene load, Height is the
// platform's local y.
struct Sample {
    float Time;
    float Height;
    const char* What;
};
void PrintTo(const Sample& s, std::ostream* os) { *os << s.What << " at " << s.Time; }

TEST_F(LoopMovementTest, MovesThereAndBackForEver) {
    LoadScene([&](Scene& s) { MakePlatform(s); });
    // One loop lasts 1 + 1 + 0.5 + 1 = 3.5 s.
    const Sample samples[] = {
        {0.5f, 0, "waiting at the start"},   {1.0f, 0, "outbound move starts"}, {1.5f, 1, "half way out"},
        {2.0f, 2, "far end"},                {2.25f, 2, "waiting at the far end"}, {3.0f, 1, "half way back"},
        {3.5f, 0, "back at the start"},      {4.0f, 0, "waiting again"},        {5.0f, 1, "second loop half way"},
        {5.5f, 2, "second loop far end"},    {7.0f, 0, "second loop back"},     {36.5f, 1, "tenth loop half way"},
    };
    float now = 0;
    for (const Sample& s : samples) {
        SCOPED_TRACE(::testing::PrintToString(s));
        // Runs only the time since the sample before, so the samples must be in rising order. From
        // 5.0 to 5.5 s, for example, that is 10 frames.
        RunFrames(FramesFor(s.Time - now), STEP);
        now = s.Time;
        const Vector3 local = Platform->GetTransform().LocalPosition();
        // At 5.0 s one loop of 3.5 s is over and 1.5 s of the next has passed: 1 s of waiting and
        // half of the 1 s rise, so the height is 1.
        EXPECT_NEAR(local.y, s.Height, 1e-3f);
        EXPECT_NEAR(local.x, 1.0f, 1e-5f);  // the move is in the holder's space
        EXPECT_NEAR(Platform->GetTransform().Position().x, 6.0f, 1e-5f);
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(LoopMovementTest, ARandomStartDelayLiesBetweenItsBounds) {
    std::set<int> startFrames;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        // Set ahead of the restart, so that the application started for this pass draws its delay
        // from this seed.
        Seed = seed;
        RestartApp();
        LoadScene([&](Scene& s) {
            LoopMovement* loop = MakePlatform(s);
            loop->RandomDelay = true;  // bounds 0.2 and 1 by default
            // Without the wait at the bottom, the start delay alone decides when the platform
            // first moves.
            loop->WaitAfterComeBack = 0;
        });
        int frame = 0;
        // The limit of 100 frames, or 5 s, ends the loop for a platform that never moves; the
        // upper bound below then fails instead of the test hanging.
        while (Platform->GetTransform().LocalPosition().y == 0.0f && frame < 100) {
            RunFrames(1, STEP);
            ++frame;
        }
        // The first frame that shows a move ends at most one step after the delay.
        EXPECT_GE(frame * STEP, 0.2f - 1e-4f);
        EXPECT_LE(frame * STEP, 1.0f + STEP + 1e-4f);
        startFrames.insert(frame);
    }
    // Six seeds must give at least two different start frames, otherwise a constant delay within
    // the bounds would pass too.
    EXPECT_GT(startFrames.size(), 1u);
}

TEST_F(LoopMovementTest, DisablingTheComponentDoesNotStopTheLoop) {
    LoopMovement* loop = nullptr;
    LoadScene([&](Scene& s) { loop = MakePlatform(s); });
    // After 1 s the wait is over and the rise is about to begin. The component is disabled right
    // there, and half a second later the platform must still be half way up.
    RunFrames(FramesFor(1.0f), STEP);
    loop->SetEnabled(false);
    RunFrames(FramesFor(0.5f), STEP);
    EXPECT_NEAR(Platform->GetTransform().LocalPosition().y, 1.0f, 1e-3f);
}

// How the mover's object goes away, and when.
struct Ending {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    std::string Name;
    float After;  // seconds into the scene
    bool LoadOtherScene;
    // Read only when LoadOtherScene is false; it then picks the holder in place of the platform as
    // the object to destroy.
    bool DestroyHolder;
};
void PrintTo(const Ending& e, std::ostream* os) { *os << e.Name; }

class LoopMovementEndings : public LoopMovementTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(LoopMovementEndings, TheLoopDiesWithItsObject) {
    const Ending& e = GetParam();
    LoadScene([&](Scene& s) {
        LoopMovement* loop = MakePlatform(s);
        loop->RandomDelay = true;
        // Equal bounds make the random delay exactly 0.5 s. An ending at 0.2 s then falls inside
        // the delay, and one at 2.0 s falls half way up the rise: 0.5 s delay, 1 s wait, 0.5 s of
        // travel.
        loop->MinDelay = loop->MaxDelay = 0.5f;  // waiting for 0.5 s, then looping
    });
    RunFrames(FramesFor(e.After), STEP);
    // Shows that there is something to end; without it the count of 0 below would also hold for a
    // loop that never started. The start delay counts as active too.
    EXPECT_GE(Tweens::ActiveCount(), 1);
    if (e.LoadOtherScene) {
        LoadScene([](Scene& s) { s.CreateObject("Empty"); }, 1);
    } else {
        // Destroying the holder takes the platform with it as its child. Platform must not be used
        // after either branch.
        App().Destroy(e.DestroyHolder ? &Platform->GetTransform().Parent()->Object() : Platform);
    }
    // Longer than a whole loop of 3.5 s, so a tween that outlived its object would have had time
    // to run and log an error.
    RunFrames(FramesFor(5.0f), STEP);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(Endings, LoopMovementEndings,
                         ::testing::Values(Ending{"DestroyedWhileWaiting", 0.2f, false, false},
                                           Ending{"DestroyedWhileMoving", 2.0f, false, false},
                                           Ending{"HolderDestroyedWhileMoving", 2.0f, false, true},
                                           Ending{"SceneLoadedWhileWaiting", 0.2f, true, false},
                                           Ending{"SceneLoadedWhileMoving", 2.0f, true, false}),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
