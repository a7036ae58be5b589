// Swerve deltas from scripted pointer frames.
#include "Vostrel/Scripts/InputHelpers/SwerveInput.h"

#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Input/Screen.h"
#include "Support/AppFixture.h"

using namespace Vostrel::Scripts::InputHelpers;
using Engine::ScriptedPointer;
using Engine::Vector2;

namespace {

// Sits on the same object as the input and keeps one entry per call, so the tests can check how
// often it was called as well as the values.
class Subscriber : public Engine::Component {
public:
    std::vector<Vector2> Deltas;
    void Record(Vector2 d) { Deltas.push_back(d); }
};

class SwerveInputTest : public TestSupport::AppFixture {
protected:
    // Queue pointer steps after this call, because the activation frame run here would use up the
    // first of them. Tests that set no screen size expect deltas equal to the pointer's own moves,
    // so they rely on the fixture's screen being 1242 wide.
    SwerveInput* Make(SwerveInput::UpdateType type = SwerveInput::UpdateType::PerFrame, bool activeOnStart = true) {
        LoadScene([&](Engine::Scene& s) {
            Engine::SceneObject* o = s.CreateObject("input");
            Swerve = o->AddComponent<SwerveInput>();
            Swerve->TargetUpdateType = type;
            Swerve->ActiveOnStart = activeOnStart;
            Sub = o->AddComponent<Subscriber>();
        });
        Swerve->OnSwerve.Add(Sub, &Subscriber::Record);
        RunFrames(1);  // first frame: activation
        Sub->Deltas.clear();
        return Swerve;
    }
    // Deltas handed out during the next frame(s).
    std::vector<Vector2> Frames(int count, float dt = FRAME) {
        Sub->Deltas.clear();
        RunFrames(count, dt);
        return Sub->Deltas;
    }
    SwerveInput* Swerve = nullptr;
    Subscriber* Sub = nullptr;
};

}  // namespace

// The factor is 1242 / width: 621 gives 2, so a move of 10 becomes 20, and 2484 gives 0.5, so it
// becomes 5. The height of 2688 stays the same in each row and has no part in the result.
TEST_F(SwerveInputTest, DeltasAreScaledToAScreen1242PixelsWide) {
    struct Case {
        int Width;
        Vector2 Move;
        Vector2 Expected;
    };
    const Case cases[] = {
        {621, {10, 0}, {20, 0}},
        {2484, {10, 0}, {5, 0}},
        {621, {0, 10}, {0, 20}},  // the width scales y too
        {1242, {-7, 3}, {-7, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        // Gives each row a new application, so no pointer state or component of the row before is
        // carried over.
        RestartApp();
        Engine::Screen::SetSize(c.Width, 2688);
        Make();
        ScriptedPointer::Press({100, 100});
        ScriptedPointer::MoveTo(Vector2{100, 100} + c.Move);
        // The press frame only sets the point to measure from, hence the leading zero; the move
        // frame carries the scaled delta.
        EXPECT_EQ(Frames(2), (std::vector<Vector2>{{0, 0}, c.Expected}));
    }
}

// Eight steps, eight samples. The second press lands at 50 while the last drag ended at 12, yet it
// reports 0 and not 38, because a press starts a new measurement; the move to 56 then gives 6.
TEST_F(SwerveInputTest, HoldingStillAndLiftingGiveZeroUntilTheNextDrag) {
    Make();
    ScriptedPointer::Press({0, 0});
    ScriptedPointer::MoveTo({12, 0});
    ScriptedPointer::Wait();
    ScriptedPointer::Release();
    ScriptedPointer::Wait(2);
    ScriptedPointer::Press({50, 50});
    ScriptedPointer::MoveTo({56, 50});
    EXPECT_EQ(Frames(8), (std::vector<Vector2>{{0, 0}, {12, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {6, 0}}));
}

TEST_F(SwerveInputTest, ThePressSampleKeepsWhatWasLeftOver) {
    Make();
    ScriptedPointer::Press({0, 0});
    ScriptedPointer::MoveTo({10, 0});
    Frames(2);
    // The last sample left a delta of 10, which stopping must set back to zero at once, without
    // waiting for a frame.
    Swerve->StopDetection();
    EXPECT_EQ(Swerve->Delta(), Vector2(0, 0));
    // Back on while the finger is still down: measured from the position at the call.
    ScriptedPointer::MoveTo({30, 0});
    // This frame takes the finger to 30 while detection is off. Starting again measures from
    // there, so the move to 34 gives 4 and not 24.
    RunFrames(1);
    Swerve->StartDetection();
    ScriptedPointer::MoveTo({34, 0});
    EXPECT_EQ(Frames(1), (std::vector<Vector2>{{4, 0}}));
}

TEST_F(SwerveInputTest, InactiveDetectionNeverCallsOut) {
    Make(SwerveInput::UpdateType::PerFrame, false);
    ScriptedPointer::Press({0, 0});
    ScriptedPointer::DragTo({40, 0}, 4);
    // The press and the four drag steps take up these five frames, so the single sample after
    // StartDetection has no movement left to report.
    EXPECT_TRUE(Frames(5).empty());
    Swerve->StartDetection();
    EXPECT_EQ(Frames(1).size(), 1u);  // every active sample calls out, also without movement
    Swerve->StopDetection();
    EXPECT_TRUE(Frames(2).empty());
}

TEST_F(SwerveInputTest, PhysicsStepsOfOneFrameShareItsMovement) {
    Make(SwerveInput::UpdateType::PerPhysicsStep);
    ScriptedPointer::Press({0, 0});
    // A frame of 0.02 s holds one physics step, which samples the press before the long frame
    // begins.
    RunFrames(1, 0.02f);
    ScriptedPointer::MoveTo({9, 0});
    // 0.06 s: three steps in one frame; the first carries the movement.
    EXPECT_EQ(Frames(1, 0.06f), (std::vector<Vector2>{{9, 0}, {0, 0}, {0, 0}}));
}

// A release in a frame without a physics step must not leave the last
// steering delta standing for the steps after it.
TEST_F(SwerveInputTest, AReleaseBetweenPhysicsStepsLeavesNoStuckDelta) {
    Make(SwerveInput::UpdateType::PerPhysicsStep);
    ScriptedPointer::Press({0, 0});
    RunFrames(1, 0.02f);
    ScriptedPointer::MoveTo({15, 0});
    EXPECT_EQ(Frames(1, 0.02f), (std::vector<Vector2>{{15, 0}}));
    ScriptedPointer::Release();
    // A frame of no length takes in the release but runs no physics step, so nothing is called.
    // The next step must then give 0 and not the 15 of the last drag.
    EXPECT_TRUE(Frames(1, 0.0f).empty());  // no step in the release frame
    EXPECT_EQ(Frames(1, 0.02f), (std::vector<Vector2>{{0, 0}}));
    EXPECT_EQ(Swerve->Delta(), Vector2(0, 0));
}

// Frames of 0.06 s would hold three physics steps each; two entries for two frames show that the
// sampling follows the frames.
TEST_F(SwerveInputTest, AfterFrameSamplingRunsOncePerFrame) {
    Make(SwerveInput::UpdateType::AfterFrame);
    ScriptedPointer::Press({0, 0});
    ScriptedPointer::MoveTo({3, 0});
    EXPECT_EQ(Frames(2, 0.06f), (std::vector<Vector2>{{0, 0}, {3, 0}}));
}

TEST_F(SwerveInputTest, AScreenWithoutWidthGivesZero) {
    Make();
    ScriptedPointer::Press({0, 0});
    ScriptedPointer::MoveTo({10, 10});
    // Set after the steps are queued but before they run, so both samples see a width of 0, by
    // which the scale cannot be divided.
    Engine::Screen::SetSize(0, 0);
    EXPECT_EQ(Frames(2), (std::vector<Vector2>{{0, 0}, {0, 0}}));
}

TEST_F(SwerveInputTest, ADisabledComponentSamplesNothing) {
    Make();
    ScriptedPointer::Press({0, 0});
    RunFrames(1);
    // Unlike stopping and starting detection, disabling keeps the old measuring point: after
    // enabling, the move to 25 counts from 0 and not from the 20 passed in between.
    Swerve->SetEnabled(false);
    ScriptedPointer::MoveTo({20, 0});
    EXPECT_TRUE(Frames(1).empty());
    Swerve->SetEnabled(true);
    ScriptedPointer::MoveTo({25, 0});
    // Measured from its last sample, at x = 0.
    EXPECT_EQ(Frames(1), (std::vector<Vector2>{{25, 0}}));
}
