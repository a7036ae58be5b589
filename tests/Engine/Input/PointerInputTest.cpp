// The pointer as sampled once per frame from the headless script.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Input.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Input/Screen.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Records the pointer state every handler of a frame sees.
class PointerProbe : public Component {
public:
    // One list per handler kind, so that samples taken at different points of a frame can be
    // compared with a single expected state.
    std::vector<PointerState> PhysicsSeen;
    std::vector<PointerState> FrameSeen;
    std::vector<PointerState> AfterSeen;

protected:
    void OnPhysicsStep() override { PhysicsSeen.push_back(Input::Pointer()); }
    void OnFrame() override { FrameSeen.push_back(Input::Pointer()); }
    void OnAfterFrame() override { AfterSeen.push_back(Input::Pointer()); }
};

class PointerInput : public TestSupport::AppFixture {
protected:
    // Advances one frame and returns its state. Each call uses up one scripted frame, so the order
    // of calls in a test is the order of the script.
    PointerState Next() {
        RunFrames(1);
        return Input::Pointer();
    }
};

// The three flags are positional: pressed and released mark the edges within the frame, held is
// the state at its end.
PointerState State(bool pressed, bool held, bool released, Vector2 position) {
    return PointerState{pressed, held, released, position};
}

}  // namespace

TEST_F(PointerInput, ScriptedPressMoveReleaseComeOneFrameEach) {
    ScriptedPointer::Press({100, 200});
    ScriptedPointer::MoveTo({110, 200});
    ScriptedPointer::Wait();
    ScriptedPointer::Release();
    // Each scripted call takes a frame of its own, and Wait without an argument stands for one.
    EXPECT_EQ(ScriptedPointer::PendingFrames(), 4u);

    EXPECT_EQ(Next(), State(true, true, false, {100, 200}));
    EXPECT_EQ(Next(), State(false, true, false, {110, 200}));
    EXPECT_EQ(Next(), State(false, true, false, {110, 200}));  // nothing queued: still held
    // On the release frame held is already false, just as it is already true on the press frame.
    EXPECT_EQ(Next(), State(false, false, true, {110, 200}));
    EXPECT_EQ(Next(), State(false, false, false, {110, 200}));
    EXPECT_EQ(ScriptedPointer::PendingFrames(), 0u);
}

TEST_F(PointerInput, PressAndReleaseCanFallInTheSameFrame) {
    // A tap puts down and up into one frame: both edges are set, but held is false because the
    // frame ends with the pointer up.
    ScriptedPointer::Tap({5, 6});
    EXPECT_EQ(Next(), State(true, false, true, {5, 6}));

    // Held, then up and down again within one frame: both edges, still held.
    ScriptedPointer::Press({1, 1});
    // Events are applied in order, so the last one decides both held and the position.
    ScriptedPointer::QueueFrame({PointerEvent::Up({2, 2}), PointerEvent::Down({3, 3})});
    // Uses up the first press, so the next sample starts from a held pointer.
    Next();
    EXPECT_EQ(Next(), State(true, true, true, {3, 3}));
}

TEST_F(PointerInput, RepeatedEdgesWithoutAChangeAreIgnored) {
    ScriptedPointer::Release({4, 4});  // not down: no release
    EXPECT_EQ(Next(), State(false, false, false, {4, 4}));
    ScriptedPointer::Press({4, 4});
    ScriptedPointer::Press({5, 5});  // already down: only a move
    Next();
    EXPECT_EQ(Next(), State(false, true, false, {5, 5}));
}

TEST_F(PointerInput, EveryHandlerOfAFrameSeesTheSameState) {
    SceneObject* o = App().CreateObject("probe");
    auto* probe = o->AddComponent<PointerProbe>();
    RunFrames(1);  // first-frame handlers
    ScriptedPointer::Press({10, 20});
    // 0.07 s of game time at the default 0.02 step: at least three physics steps.
    RunFrames(1, 0.07f);
    // The loop compares all physics samples, so it relies on the warm-up frame having added none:
    // its 1/60 s is shorter than one 0.02 s step.
    ASSERT_GE(probe->PhysicsSeen.size(), 3u);
    const PointerState expected = State(true, true, false, {10, 20});
    for (const PointerState& s : probe->PhysicsSeen) EXPECT_EQ(s, expected);
    // Only the last entry counts here, because the warm-up frame has already recorded a state
    // without a press.
    EXPECT_EQ(probe->FrameSeen.back(), expected);
    EXPECT_EQ(probe->AfterSeen.back(), expected);
}

TEST_F(PointerInput, DragMovesInEqualStepsEndingOnTheTarget) {
    ScriptedPointer::Press({0, 0});
    ScriptedPointer::DragTo({30, -60}, 3);
    // Uses up the press frame. The three drag frames then advance by a third of the way each, (10,
    // -20).
    Next();
    EXPECT_EQ(Next().Position, Vector2(10, -20));
    EXPECT_EQ(Next().Position, Vector2(20, -40));
    EXPECT_EQ(Next(), State(false, true, false, {30, -60}));
}

TEST_F(PointerInput, BackendEventsAreTakenAtTheNextSample) {
    Input::PushEvent(PointerEvent::Down({7, 8}));
    Input::PushEvent(PointerEvent::Move({9, 8}));
    EXPECT_FALSE(Input::PointerPressed());  // not sampled yet
    // Both events waited for the same sample and merge into one state: the press edge with the
    // position of the later move.
    EXPECT_EQ(Next(), State(true, true, false, {9, 8}));
}

TEST_F(PointerInput, PointerDownDispatchRunsOnceOnThePressFrame) {
    std::vector<Vector2> presses;
    Input::SetPointerDownDispatch([&](const PointerState& s) { presses.push_back(s.Position); });
    ScriptedPointer::Press({3, 4});
    ScriptedPointer::MoveTo({5, 4});
    ScriptedPointer::Release();
    ScriptedPointer::Tap({8, 8});
    // The script fills four frames, three for the first gesture and one for the tap, and the fifth
    // is idle. Only the two press frames may reach the dispatch.
    RunFrames(5);
    EXPECT_EQ(presses, (std::vector<Vector2>{{3, 4}, {8, 8}}));
}

TEST_F(PointerInput, AThrowingDispatchIsLoggedAndTheFrameGoesOn) {
    Input::SetPointerDownDispatch([](const PointerState&) { throw std::runtime_error("ui failed"); });
    ScriptedPointer::Press({3, 4});
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "ui failed"));
    // The sampled state survives the throw, so the pointer still counts as down.
    EXPECT_TRUE(Input::PointerHeld());
}

TEST_F(PointerInput, StateStartsFreshWithEveryApplication) {
    ScriptedPointer::Press({3, 4});
    ScriptedPointer::Wait(5);
    // Runs one of the six queued frames, which leaves five for the restart to discard.
    RunFrames(1);
    Screen::SetSize(100, 200);
    RestartApp();
    EXPECT_EQ(Input::Pointer(), PointerState{});
    EXPECT_EQ(ScriptedPointer::PendingFrames(), 0u);
    EXPECT_EQ(Screen::Width(), 1242);
    // The new application samples too.
    ScriptedPointer::Press({1, 2});
    EXPECT_EQ(Next(), State(true, true, false, {1, 2}));
}

TEST_F(PointerInput, HeadlessScreenIsAPortraitPhoneAndRefusesNegativeSizes) {
    EXPECT_EQ(Screen::Width(), 1242);
    EXPECT_EQ(Screen::Height(), 2688);
    // One negative side refuses the whole request, so the other value is not applied either.
    Screen::SetSize(-1, 10);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Screen size cannot be negative"));
    EXPECT_EQ(Screen::Width(), 1242);
    Screen::SetSize(621, 1344);
    EXPECT_EQ(Screen::Width(), 621);
    EXPECT_EQ(Screen::Height(), 1344);
}
