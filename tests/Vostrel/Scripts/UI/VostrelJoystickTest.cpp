// The floating joystick: where the base lands, where the knob goes, and the registry.
#include "Vostrel/Scripts/UI/VostrelJoystick.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/Interactable.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"
#include "Support/PointerDriver.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"
#include "Vostrel/Scripts/UI/JoystickLevelStartHandler.h"
#include "Vostrel/Scripts/UI/PressReleaseGesture.h"

using namespace Engine;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventLogs;
using Vostrel::Scripts::UI::JoystickLevelStartHandler;
using Vostrel::Scripts::UI::PressReleaseGesture;
using Vostrel::Scripts::UI::VostrelJoystick;

namespace {

// Tolerance for deflections, whose length is at most 1. Percentages reach 50 and are compared with
// the wider 1e-3f.
constexpr float EPS = 1e-4f;

// Canvas > Area (the joystick's block; a press-release gesture on it calls the joystick) > Base > Knob.
struct JoystickSetup {
    // Size of the joystick's block as a percentage of the canvas.
    float AreaWidthPercent = 100, AreaHeightPercent = 100;
    float BaseSize = 400;
    bool Hide = false;
    // When false, no gesture reports presses or releases, so the test calls OnPress itself and a
    // lifted finger goes unnoticed.
    bool Wired = true;
};

class VostrelJoystickTest : public TestSupport::AppFixture {
protected:
    // Composes the whole hierarchy inside LoadScene and returns the joystick from it. Screen size
    // matters to the results, so tests that need another size set it before calling this.
    VostrelJoystick* Build(const JoystickSetup& setup, const std::string& name = "Move") {
        VostrelJoystick* joystick = nullptr;
        LoadScene([&](Scene& s) {
            s.CreateObject("Camera")->AddComponent<Camera>()->TaggedMain = true;
            SceneObject* canvas = s.CreateObject("Canvas");
            canvas->AddComponent<UiRoot>();
            SceneObject* area = s.CreateObject("Area", canvas);
            auto* block = area->AddComponent<UiBlock>();
            block->SetSize(Length3::Percent(setup.AreaWidthPercent, setup.AreaHeightPercent));
            block->SetBlocksPointer(true);
            area->AddComponent<Interactable>();
            SceneObject* base = s.CreateObject("Base", area);
            auto* baseBlock = base->AddComponent<ImageBlock>();
            baseBlock->SetSize(Length3::Fixed(setup.BaseSize, setup.BaseSize));
            SceneObject* knob = s.CreateObject("Knob", base);
            auto* knobBlock = knob->AddComponent<ImageBlock>();
            knobBlock->SetSize(Length3::Fixed(150, 150));
            joystick = area->AddComponent<VostrelJoystick>();
            joystick->JoystickName = name;
            joystick->Visuals = baseBlock;
            joystick->Knob = knobBlock;
            joystick->HideVisualsWhenNotPressed = setup.Hide;
            if (setup.Wired) {
                // The gesture sits on the area, the same object as the joystick and its
                // interactable, and turns a press or a release there into OnPress or OnRelease.
                auto* gesture = area->AddComponent<PressReleaseGesture>();
                gesture->OnPressed.Add(joystick, &VostrelJoystick::OnPress);
                gesture->OnReleased.Add(joystick, &VostrelJoystick::OnRelease);
            }
        });
        return joystick;
    }

    // Returns the bare X and Y numbers without looking at their unit, so it means percent only for
    // blocks that are positioned in percent.
    static Vector2 Percent(const UiBlock* block) { return {block->Position().X.Value, block->Position().Y.Value}; }

    // Makes a new driver at each call, so a press and its later move or release come from
    // different driver objects.
    TestSupport::PointerDriver Pointer() { return TestSupport::PointerDriver(App()); }
};

// One drag and the result expected from it. The knob moves by the drag divided by the base's 200
// screen pixels, limited to a length of 50 percent, and the position is that percentage divided by
// 50. A drag of (-30, -40) gives (-15, -20) percent and (-0.3, -0.4). A drag of (400, 400) would
// be (200, 200) percent and is cut to 35.355 on both axes, or 0.7071 as a position.
struct DragCase {
    std::string Name;
    Vector2 Drag;  // screen pixels from the press point
    Vector2 KnobPercent;
    Vector2 Position;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.Name; }

// A base of 400 by 400 on a screen 1344 pixels high: the base is 200 screen pixels across.
const DragCase DRAG_CASES[] = {
    {"HalfTheBaseReachesTheEdge", {100, 0}, {50, 0}, {1, 0}},
    {"ADiagonalInsideTheDisc", {50, 50}, {25, 25}, {0.5f, 0.5f}},
    {"FurtherKeepsTheFullDeflection", {300, 0}, {50, 0}, {1, 0}},
    {"DownAndLeft", {-30, -40}, {-15, -20}, {-0.3f, -0.4f}},
    {"ALongDiagonalIsClampedToTheDisc", {400, 400}, {35.35534f, 35.35534f}, {0.7071068f, 0.7071068f}},
    {"BackToThePressPointCentresTheKnob", {0, 0}, {0, 0}, {0, 0}},
};

class VostrelJoystickDragTest : public VostrelJoystickTest, public ::testing::WithParamInterface<DragCase> {};

}  // namespace

TEST_P(VostrelJoystickDragTest, TheKnobFollowsTheDragInBaseSizes) {
    const DragCase& c = GetParam();
    // Half of 1242 x 2688, so one screen pixel stands for two reference pixels and the 400 wide
    // base covers 200 screen pixels.
    Screen::SetSize(621, 1344);
    VostrelJoystick* j = Build({});
    const Vector2 start{300, 600};
    Pointer().PressScreen(start);
    // The press reached OnPress through the gesture; without it the moves below would have no
    // effect.
    ASSERT_TRUE(j->IsInputting());
    // The detour shows that the deflection is measured from the press point, not added up from one
    // move to the next.
    Pointer().MoveToScreen(start + Vector2{37, -21});  // somewhere else first
    Pointer().MoveToScreen(start + c.Drag);
    EXPECT_NEAR(Percent(j->Knob.Get()).x, c.KnobPercent.x, 1e-3f);
    EXPECT_NEAR(Percent(j->Knob.Get()).y, c.KnobPercent.y, 1e-3f);
    EXPECT_NEAR(j->GetPosition().x, c.Position.x, EPS);
    EXPECT_NEAR(j->GetPosition().y, c.Position.y, EPS);
    EXPECT_LE(j->GetPosition().Magnitude(), 1 + EPS);
    Pointer().Release();
    EXPECT_FALSE(j->IsInputting());
    // The release clears the deflection and also brings the base back to the middle of its block.
    EXPECT_EQ(j->GetPosition(), (Vector2{0, 0}));
    EXPECT_EQ(Percent(j->Visuals.Get()), (Vector2{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Drags, VostrelJoystickDragTest, ::testing::ValuesIn(DRAG_CASES),
                         [](const auto& info) { return info.param.Name; });

// One press and the place where the base must land. The expected percentage is the viewport
// coordinate divided by the block's share of the screen, minus one half. For the full-screen block
// 0.25 - 0.5 gives -25; for the half-high block 0.49 / 0.5 - 0.5 = 0.48 gives 48.
struct PressCase {
    std::string Name;
    float AreaWidth, AreaHeight;  // percent
    Vector2 Viewport;             // of the press
    Vector2 BasePercent;
};

void PrintTo(const PressCase& c, std::ostream* os) { *os << c.Name; }

const PressCase PRESS_CASES[] = {
    {"FullScreenBlock", 100, 100, {0.25f, 0.1f}, {-25, -40}},
    {"HalfWideBlockAtItsMiddle", 50, 100, {0.25f, 0.5f}, {0, 0}},
    {"HalfHighBlockAtItsTop", 100, 50, {0.5f, 0.49f}, {0, 48}},
};

class VostrelJoystickPressTest : public VostrelJoystickTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(VostrelJoystickPressTest, TheBaseLandsUnderTheFinger) {
    const PressCase& c = GetParam();
    VostrelJoystick* j = Build({c.AreaWidth, c.AreaHeight, 400, false, false});
    // Turns the viewport coordinates into screen pixels of the 1242 x 2688 screen.
    Pointer().PressScreen({c.Viewport.x * 1242, c.Viewport.y * 2688});
    // Called by hand because Build was told not to wire the gesture.
    j->OnPress();
    EXPECT_NEAR(Percent(j->Visuals.Get()).x, c.BasePercent.x, 1e-3f);
    EXPECT_NEAR(Percent(j->Visuals.Get()).y, c.BasePercent.y, 1e-3f);
    Pointer().Hold(1);
    EXPECT_EQ(j->GetPosition(), (Vector2{0, 0}));  // a press without a drag
}

INSTANTIATE_TEST_SUITE_P(Presses, VostrelJoystickPressTest, ::testing::ValuesIn(PRESS_CASES),
                         [](const auto& info) { return info.param.Name; });

// Sizes that would divide by zero give no deflection along that axis, never NaN.
struct ZeroCase {
    std::string Name;
    float AreaWidth, AreaHeight, BaseSize;
    int ScreenHeight;
    Vector2 BasePercent;  // after a press at screen (300, 600)
    Vector2 Position;     // after a drag of (100, 100)
};

void PrintTo(const ZeroCase& c, std::ostream* os) { *os << c.Name; }

// The base lands by the same formula as in the press cases: 300 / 621 - 0.5 gives -1.69 and 600 /
// 1344 - 0.5 gives -5.36. A zero block width gives 0 on that axis, and a zero screen height counts
// as coordinate 0, hence -50. With a zero block width the drag still works: (100, 100) over 200
// pixels is clamped to the disc. A base without size on screen gives no deflection at all.
const ZeroCase ZERO_CASES[] = {
    {"ZeroBaseSize", 100, 100, 0, 1344, {-1.690821f, -5.357143f}, {0, 0}},
    {"ZeroBlockWidth", 0, 100, 400, 1344, {0, -5.357143f}, {0.7071068f, 0.7071068f}},
    {"ZeroScreenHeight", 100, 100, 400, 0, {-1.690821f, -50}, {0, 0}},
};

class VostrelJoystickZeroTest : public VostrelJoystickTest, public ::testing::WithParamInterface<ZeroCase> {};

TEST_P(VostrelJoystickZeroTest, GivesNoDeflectionInsteadOfNaN) {
    const ZeroCase& c = GetParam();
    Screen::SetSize(621, c.ScreenHeight);
    VostrelJoystick* j = Build({c.AreaWidth, c.AreaHeight, c.BaseSize, false, false});
    Pointer().PressScreen({300, 600});
    j->OnPress();
    const Vector2 base = Percent(j->Visuals.Get());
    EXPECT_NEAR(base.x, c.BasePercent.x, 1e-3f);
    EXPECT_NEAR(base.y, c.BasePercent.y, 1e-3f);
    Pointer().MoveToScreen({400, 700});
    const Vector2 p = j->GetPosition();
    // Fatal, so that a NaN or an infinity is reported as such before the values are compared.
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_NEAR(p.x, c.Position.x, EPS);
    EXPECT_NEAR(p.y, c.Position.y, EPS);
}

INSTANTIATE_TEST_SUITE_P(Zeroes, VostrelJoystickZeroTest, ::testing::ValuesIn(ZERO_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(VostrelJoystickTest, ALiftedFingerWithoutAReleaseLeavesTheKnobWhereItIs) {
    Screen::SetSize(621, 1344);
    VostrelJoystick* j = Build({100, 100, 400, false, false});
    Pointer().PressScreen({300, 600});
    j->OnPress();
    // 50 pixels over a base of 200 is 25 percent, half of the way to the edge, so the position is
    // 0.5.
    Pointer().MoveToScreen({350, 600});
    Pointer().Release();  // nobody calls OnRelease
    // This move comes after the finger was lifted. The joystick still counts as being used, but
    // keeps the deflection of the last move that was made while pressed.
    Pointer().MoveToScreen({100, 100});
    EXPECT_TRUE(j->IsInputting());
    EXPECT_NEAR(j->GetPosition().x, 0.5f, EPS);
}

TEST_F(VostrelJoystickTest, AHiddenBaseShowsFromPressToReleaseOnly) {
    VostrelJoystick* j = Build({100, 100, 400, true, true});
    SceneObject& base = j->Visuals->Object();
    // Build leaves the base shown, so the test hides it to start from the unpressed state.
    base.SetActive(false);
    Pointer().PressScreen({600, 600});
    EXPECT_TRUE(base.ActiveSelf());
    Pointer().Release();
    EXPECT_FALSE(base.ActiveSelf());

    // This is the joystick's own switch, which also turns off the interactable on the same object.
    j->SetEnabled(false);
    EXPECT_FALSE(base.ActiveSelf());
    Pointer().PressScreen({600, 600});
    EXPECT_FALSE(j->IsInputting());  // the switched-off interactable keeps presses away
    EXPECT_FALSE(base.ActiveSelf());
    Pointer().Release();

    j->SetEnabled(true);
    EXPECT_TRUE(base.ActiveSelf());  // shown even though it hides when not pressed
    Pointer().PressScreen({600, 600});
    EXPECT_TRUE(j->IsInputting());
}

TEST_F(VostrelJoystickTest, SetEnabledEndsATouch) {
    Screen::SetSize(621, 1344);
    VostrelJoystick* j = Build({});
    Pointer().PressScreen({300, 600});
    Pointer().MoveToScreen({400, 600});
    // 100 pixels are half of the 200 pixel base, which is full deflection.
    ASSERT_NEAR(j->GetPosition().x, 1, EPS);
    // The joystick is already enabled, yet the call still ends the touch and clears the
    // deflection.
    j->SetEnabled(true);
    EXPECT_FALSE(j->IsInputting());
    EXPECT_EQ(j->GetPosition(), (Vector2{0, 0}));
}

TEST_F(VostrelJoystickTest, TheRegistryFindsLiveJoysticksByExactName) {
    VostrelJoystick* first = Build({}, "Move");
    SceneObject* other = App().CreateObject("Other", &first->Object());
    other->AddComponent<UiBlock>();
    auto* second = other->AddComponent<VostrelJoystick>();
    // Two joysticks now share a name. The lookup must return the one that was registered first,
    // while both stay in the list and count towards the three entries.
    second->JoystickName = "Move";
    auto* aim = App().CreateObject("Aim")->AddComponent<VostrelJoystick>();
    aim->JoystickName = "Aim";

    EXPECT_EQ(VostrelJoystick::GetJoystick("Move"), first);
    EXPECT_EQ(VostrelJoystick::GetJoystick("Aim"), aim);
    // The comparison is case-sensitive, and an unknown name gives null.
    EXPECT_EQ(VostrelJoystick::GetJoystick("move"), nullptr);
    EXPECT_EQ(VostrelJoystick::GetJoystick("Steer"), nullptr);
    EXPECT_EQ(VostrelJoystick::Joysticks().size(), 3u);

    App().Destroy(&aim->Object());
    // The destroyed joystick is looked up after a frame has passed, when the destruction has taken
    // effect.
    RunFrames(1);
    EXPECT_EQ(VostrelJoystick::GetJoystick("Aim"), nullptr);
    // Unloading the scene takes its joysticks out of the registry.
    LoadScene([](Scene&) {}, 1);
    EXPECT_EQ(VostrelJoystick::GetJoystick("Move"), nullptr);
    EXPECT_TRUE(VostrelJoystick::Joysticks().empty());
}

TEST_F(VostrelJoystickTest, TheFirstTouchRaisesTheLevelStartOnce) {
    auto* levelStart = MakeAsset<GameEvent>("LevelStart");
    SceneObject* o = App().CreateObject("Handler");
    auto* handler = o->AddComponent<JoystickLevelStartHandler>();
    handler->LevelStartEvent = levelStart;
    // The log is static and may hold entries from before, which would spoil the count below.
    GameEventLogs::ClearLogs();
    // Three touches raise one event, as the handler remembers that the first has happened.
    for (int i = 0; i < 3; ++i) handler->CheckFirstTouch();
    ASSERT_EQ(GameEventLogs::Logs().size(), 1u);
    EXPECT_EQ(GameEventLogs::Logs()[0].EventName, "LevelStart");
    EXPECT_EQ(GameEventLogs::Logs()[0].Sender.Get(), o);

    auto* bare = App().CreateObject("Bare")->AddComponent<JoystickLevelStartHandler>();
    bare->CheckFirstTouch();
    bare->CheckFirstTouch();
    // Texts() lists all the errors logged, so two calls without an event must give exactly one
    // error.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{JoystickLevelStartHandler::NO_EVENT_ERROR});
}
