/*
 * Drives Engine::RunFrames with two front ends and checks what comes out at the game's end.
 * ScriptedBackend feeds prepared polls into the loop, Listener records the pointer, focus and quit
 * callbacks that result, and Panel shows whether the UI follows the window size. The Headless test
 * reuses the same scene but ends by frame count instead of a quit poll.
 */
#include "Engine/Backend/Backend.h"

#include <gtest/gtest.h>

#include <vector>

#include "Engine/Backend/Headless.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Scene.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"

namespace Engine {
namespace {

// Records what reaches the game's components.
class Listener : public Component {
public:
    std::vector<bool> Focus;
    int Quits = 0;
    std::vector<PointerState> Pointer;

protected:
    void OnFrame() override { Pointer.push_back(Input::Pointer()); }
    void OnApplicationFocus(bool hasFocus) override { Focus.push_back(hasFocus); }
    void OnApplicationQuit() override { ++Quits; }
};

// A front end whose polls are written by the test, frame by frame.
class ScriptedBackend : public Backend {
public:
    std::vector<BackendPoll> Polls;
    int Presented = 0;
    BackendPoll Poll() override {
        // Once the script runs out, empty polls follow, so a loop that runs on too long fails the
        // counts instead of reading past the vector.
        BackendPoll p = _next < Polls.size() ? Polls[_next] : BackendPoll{{}, 400, 800};
        ++_next;
        return p;
    }
    void Present() override { ++Presented; }
    void Audio() override {}

private:
    std::size_t _next = 0;
};

class BackendTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([this](Scene& s) {
            L = s.CreateObject("Listener")->AddComponent<Listener>();
            SceneObject* root = s.CreateObject("Ui");
            root->AddComponent<UiRoot>();
            Panel = s.CreateObject("Panel", root)->AddComponent<ImageBlock>();
            // Sized in percent, so its height on screen depends on the window's.
            Panel->SetSize(Length3::Percent(50, 50));
        });
        Input::EnsureSampling();
    }
    // Both pointers stay null until the scene callback in SetUp fills them in.
    Listener* L = nullptr;
    ImageBlock* Panel = nullptr;
};

TEST_F(BackendTest, PointerFocusAndSizeReachTheGameAndQuitEndsTheLoop) {
    ScriptedBackend backend;
    backend.Polls = {
        {{PointerEvent::Down({10, 20})}, 400, 800},
        {{PointerEvent::Move({30, 40})}, 400, 800, true, false},
        {{PointerEvent::Up({50, 60})}, 600, 300, true, true},
        {{}, 600, 300, false, true, true},
        {{}, 600, 300},
    };
    RunOptions run;
    run.FixedDelta = FRAME;
    // The fourth poll asks to quit, so that round is neither counted nor presented, and the fifth
    // poll must not add a frame.
    EXPECT_EQ(Engine::RunFrames(App(), backend, run), 3);
    EXPECT_EQ(backend.Presented, 3);

    ASSERT_EQ(L->Pointer.size(), 3u);
    EXPECT_EQ(L->Pointer[0], (PointerState{true, true, false, {10, 20}}));
    EXPECT_EQ(L->Pointer[1], (PointerState{false, true, false, {30, 40}}));
    // On release the held flag is already false while the released flag is true for that frame.
    EXPECT_EQ(L->Pointer[2], (PointerState{false, false, true, {50, 60}}));
    // Only the second and third polls report a focus change, lost and then regained, so the other
    // rounds add no entry.
    EXPECT_EQ(L->Focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(L->Quits, 1);
    EXPECT_TRUE(App().IsQuitting());
    // The resized window lays the UI out again at its new size.
    EXPECT_EQ(Screen::Width(), 600);
    EXPECT_EQ(Screen::Height(), 300);
    const UiRect r = Panel->ScreenRect();
    // Half of the new height of 300; the old height of 800 would give 400.
    EXPECT_FLOAT_EQ(r.Height(), 150);
}

TEST_F(BackendTest, HeadlessRunsTheFramesAskedForAtItsFixedSizeAndThenQuits) {
    Headless headless(1242, 2688);
    // Starts from a different size, so the checks below pass only if the headless size replaces
    // it.
    Screen::SetSize(10, 10);
    RunOptions run;
    run.Frames = 5;
    run.FixedDelta = FRAME;
    EXPECT_EQ(Engine::RunFrames(App(), headless, run), 5);
    EXPECT_EQ(headless.PresentedFrames(), 5);
    EXPECT_EQ(L->Pointer.size(), 5u);
    EXPECT_EQ(Screen::Width(), 1242);
    EXPECT_EQ(Screen::Height(), 2688);
    EXPECT_EQ(L->Quits, 1);
}

}  // namespace
}  // namespace Engine
