/*
 * Parses short scripts held in string literals and checks the steps, their line numbers and the
 * error text, with no script file or running game. ParsePointerScript gives either a list of steps
 * or an error, and QueuePointerStep then puts the frames of one step on Engine::ScriptedPointer.
 * That queue is shared static state, so the test that uses it clears it before and after.
 */
#include "App/PointerScript.h"

#include <gtest/gtest.h>

#include "Engine/Input/ScriptedPointer.h"

namespace {

using App::PointerStep;
using Kind = PointerStep::Kind;

TEST(PointerScriptTest, ReadsEveryStepWithItsLineAndSkipsBlanksAndComments) {
    const App::PointerScriptResult script = App::ParsePointerScript(
        "# first visit\r\n"
        "press 10 20.5\r\n"
        "\n"
        "  drag 30 -4 12\n"
        "move 1 2\n"
        "release\n"
        "tap 5 6\n"
        "wait 7\n"
        "wait 0.25s");
    ASSERT_EQ(script.Error, "");
    ASSERT_EQ(script.Steps.size(), 7u);
    const Kind kinds[] = {Kind::Press, Kind::Drag, Kind::Move, Kind::Release, Kind::Tap, Kind::WaitFrames,
                          Kind::WaitSeconds};
    const int lines[] = {2, 4, 5, 6, 7, 8, 9};
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(script.Steps[i].Action, kinds[i]) << i;
        EXPECT_EQ(script.Steps[i].Line, lines[i]) << i;
    }
    EXPECT_FLOAT_EQ(script.Steps[0].Y, 20.5f);
    EXPECT_FLOAT_EQ(script.Steps[1].Y, -4.0f);
    EXPECT_EQ(script.Steps[1].Frames, 12);
    // The same word gives two kinds of step: a bare "7" counts frames, while the "s" in "0.25s"
    // makes it seconds.
    EXPECT_EQ(script.Steps[5].Frames, 7);
    EXPECT_FLOAT_EQ(script.Steps[6].Seconds, 0.25f);
}

TEST(PointerScriptTest, AByteOrderMarkAndCommentsAfterStepsAreSkipped) {
    const App::PointerScriptResult script =
        App::ParsePointerScript("\xEF\xBB\xBFpress 1 2 # down\nrelease# up\n  # alone\nwait 0.5s\t#half a second\n");
    ASSERT_EQ(script.Error, "");
    ASSERT_EQ(script.Steps.size(), 3u);
    EXPECT_EQ(script.Steps[0].Action, Kind::Press);
    EXPECT_FLOAT_EQ(script.Steps[0].Y, 2.0f);
    EXPECT_EQ(script.Steps[1].Action, Kind::Release);
    EXPECT_EQ(script.Steps[2].Action, Kind::WaitSeconds);
    EXPECT_EQ(script.Steps[2].Line, 4);
    // A mark anywhere but at the start stays a bad step.
    EXPECT_EQ(App::ParsePointerScript("wait 1\n\xEF\xBB\xBFwait 1\n").Error, "line 2: unknown step '\xEF\xBB\xBFwait'");
}

// The first two lines are valid, yet their steps are dropped too, so a caller cannot play half a
// script.
TEST(PointerScriptTest, ABadLineLeavesNoSteps) {
    const App::PointerScriptResult script = App::ParsePointerScript("press 1 1\nwait 3\nwait soon\n");
    EXPECT_EQ(script.Error, "line 3: wait: 'soon' is not a frame count from 0 to 1000000");
    EXPECT_TRUE(script.Steps.empty());
}

TEST(PointerScriptTest, StepsQueueTheirFramesOnThePointer) {
    Engine::ScriptedPointer::Clear();
    const App::PointerScriptResult script = App::ParsePointerScript("press 1 1\ndrag 5 5 10\nwait 0.5s\nrelease\n");
    ASSERT_EQ(script.Error, "");
    for (const PointerStep& step : script.Steps) App::QueuePointerStep(step, 1.0f / 60.0f);
    // At 60 frames a second the 0.5 s wait takes 30 frames. With 1 for the press, 10 for the drag
    // and 1 for the release, that makes 42.
    EXPECT_EQ(Engine::ScriptedPointer::PendingFrames(), 1u + 10u + 30u + 1u);
    Engine::ScriptedPointer::Clear();
}

}  // namespace
