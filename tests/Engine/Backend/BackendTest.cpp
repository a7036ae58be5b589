#include "Engine/Backend/Backend.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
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
    // Adds one entry per frame, so the length of Pointer also counts the frames the game ran.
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
        // Past the end of the script, each poll is an eventless one at 400 x 800, so a loop that
        // runs on never indexes outside the vector.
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
            Panel->SetSize(Length3::Percent(50, 50));
        });
        Input::EnsureSampling();
    }
    Listener* L = nullptr;
    ImageBlock* Panel = nullptr;
};

TEST_F(BackendTest, PointerFocusAndSizeReachTheGameAndQuitEndsTheLoop) {
    ScriptedBackend backend;
    // The flags after the size are focus changed, the new focus, and quit. Polls two and three
    // give the focus record false, true. The fourth asks to quit and gets no frame, hence three
    // frames from five polls.
    backend.Polls = {
        {{PointerEvent::Down({10, 20})}, 400, 800},
        {{PointerEvent::Move({30, 40})}, 400, 800, true, false},
        {{PointerEvent::Up({50, 60})}, 600, 300, true, true},
        {{}, 600, 300, false, true, true},
        {{}, 600, 300},
    };
    RunOptions run;
    run.FixedDelta = FRAME;
    EXPECT_EQ(Engine::RunFrames(App(), backend, run), 3);
    EXPECT_EQ(backend.Presented, 3);

    ASSERT_EQ(L->Pointer.size(), 3u);
    EXPECT_EQ(L->Pointer[0], (PointerState{true, true, false, {10, 20}}));
    EXPECT_EQ(L->Pointer[1], (PointerState{false, true, false, {30, 40}}));
    EXPECT_EQ(L->Pointer[2], (PointerState{false, false, true, {50, 60}}));
    EXPECT_EQ(L->Focus, (std::vector<bool>{false, true}));
    EXPECT_EQ(L->Quits, 1);
    EXPECT_TRUE(App().IsQuitting());
    // The resized window lays the UI out again at its new size.
    EXPECT_EQ(Screen::Width(), 600);
    EXPECT_EQ(Screen::Height(), 300);
    const UiRect r = Panel->ScreenRect();
    // Half of the new height of 300; a layout left over from the 800-high window would give 400.
    EXPECT_FLOAT_EQ(r.Height(), 150);
}

TEST_F(BackendTest, HeadlessRunsTheFramesAskedForAtItsFixedSizeAndThenQuits) {
    Headless headless(1242, 2688);
    // Starts from a size unlike the backend's, so the 1242 x 2688 found below must come from the
    // run.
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

namespace {

struct FitCase {
    const char* Name;
    Engine::WindowSize Wanted, Area, Expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in FitCase's namespace.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.Name << ": " << c.Wanted.Width << " x " << c.Wanted.Height << " in " << c.Area.Width << " x "
         << c.Area.Height;
}

class FitWindowSizeTest : public ::testing::TestWithParam<FitCase> {};

// A window that does not fit the display's usable area keeps its shape and shrinks to fit.
TEST_P(FitWindowSizeTest, TheWindowKeepsItsShapeAndFitsTheArea) {
    const FitCase& c = GetParam();
    const Engine::WindowSize got = Engine::FitWindowSize(c.Wanted, c.Area);
    EXPECT_EQ(got.Width, c.Expected.Width);
    EXPECT_EQ(got.Height, c.Expected.Height);
}

// The tighter side sets the scale and fractions are dropped: 1032 / 1344 is about 0.768, and 621
// times that is 476.8, giving 476. An area of 0 x 0 leaves the size alone, and a wanted side of
// zero or less becomes 1.
INSTANTIATE_TEST_SUITE_P(
    Sizes, FitWindowSizeTest,
    ::testing::Values(FitCase{"FitsAsItIs", {621, 1344}, {1280, 1400}, {621, 1344}},
                      FitCase{"ATenEightyLineDisplay", {621, 1344}, {1920, 1032}, {476, 1032}},
                      FitCase{"ANarrowArea", {621, 1344}, {300, 2000}, {300, 649}},
                      FitCase{"NoAreaKnown", {621, 1344}, {0, 0}, {621, 1344}},
                      FitCase{"NothingAskedFor", {0, -5}, {1920, 1080}, {1, 1}}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.Name); });

}  // namespace
