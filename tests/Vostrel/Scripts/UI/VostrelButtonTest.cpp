// The click button: clicks, the interactable switch and its tint, press feedback.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/UI/ClipMask.h"
#include "Engine/UI/Interactable.h"
#include "Engine/UI/UiSystem.h"
#include "Support/AppFixture.h"
#include "Support/ColorMatchers.h"
#include "Support/PointerDriver.h"
#include "Support/RecordingHaptics.h"
#include "UiKitScene.h"
#include "Vostrel/Scripts/UI/ButtonClickFeedbacks.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

using namespace Engine;
using Vostrel::Scripts::UI::ButtonClickFeedbacks;
using Vostrel::Scripts::UI::VostrelButton;

namespace {

// Holds a single button as widget 0, whose 300 x 200 block is centred at (170, 120). Clicks counts
// the runs of the button's own list, while Haptic records the vibrations that press and release
// ask for, so a test can tell a click from mere feedback.
class VostrelButtonTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The recorder goes in before a scene is loaded, so it hears the vibrations from the first
        // press on.
        Haptic = TestSupport::RecordingHaptics::Install();
        VostrelHaptics::Scripts::Haptics::SetActive(true);
    }

    // One button (with `configure` run on it while the scene is composed); one frame runs.
    void Load(const std::function<void(VostrelButton&)>& configure = {}, bool active = true) {
        // The callback runs configure after the component is added but before the button
        // initialises, so a field such as ClickScaleEffect already counts when the button decides
        // which components to add.
        LoadScene([&](Scene& s) {
            UiKitTest::UiKitScene ui(s);
            SceneObject* o = ui.Widget("Button", active);
            Button = o->AddComponent<VostrelButton>();
            Button->OnClick.AddStatic([this] { ++Clicks; });
            if (configure) configure(*Button);
        });
        RunFrames(1);
    }
    void Tap() {
        // Press and release are both queued for the same frame, and the one frame run afterwards
        // delivers them together.
        ScriptedPointer::Tap(UiKitTest::CentreOf(0));
        RunFrames(1);
    }
    Vector3 Scale() const { return Button->GetTransform().LocalScale(); }
    std::vector<std::string> Vibrations() const { return Haptic->Calls(); }
    // The colours the button and its label are drawn in.
    std::vector<Color> DrawnColours() const {
        std::vector<Color> out;
        // The draw list has one item for the block and one for the label, so the usual result has
        // two colours. FinalColor includes the tint the mask lays over both.
        for (const UiDrawItem& d : UiSystem::DrawList()) out.push_back(d.FinalColor());
        return out;
    }

    VostrelButton* Button = nullptr;
    int Clicks = 0;
    std::shared_ptr<TestSupport::RecordingHaptics> Haptic;
};

TEST_F(VostrelButtonTest, InitialisationAddsAnInteractableThatClicksOnReleaseATintingMaskAndTheFeedback) {
    Load();
    SceneObject& o = Button->Object();
    const auto* interactable = o.GetComponent<Interactable>();
    ASSERT_NE(interactable, nullptr);
    EXPECT_TRUE(interactable->ClickOnRelease);
    EXPECT_FALSE(interactable->Navigable);
    EXPECT_FALSE(interactable->DraggableX || interactable->DraggableY || interactable->DraggableZ);
    const auto* mask = o.GetComponent<ClipMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->Clipping());
    EXPECT_EQ(mask->Tint(), Color::White());
    EXPECT_NE(o.GetComponent<ButtonClickFeedbacks>(), nullptr);
    EXPECT_TRUE(Button->IsInitialized());
}

TEST_F(VostrelButtonTest, ClicksOncePerClickHoweverOftenItWasDisabledAndEnabled) {
    Load();
    // Guards against enabling adding a click handler that disabling does not remove. With one
    // handler from the start and one more per round there would be four, and the two taps below
    // would count 8 clicks instead of 2.
    for (int i = 0; i < 3; ++i) {
        Button->SetEnabled(false);
        Button->SetEnabled(true);
    }
    Tap();
    Tap();
    EXPECT_EQ(Clicks, 2);
}

TEST_F(VostrelButtonTest, ADisabledButtonComponentOnAnActiveObjectClicksNothing) {
    Load();
    Button->SetEnabled(false);
    Tap();
    EXPECT_EQ(Clicks, 0);
}

TEST_F(VostrelButtonTest, NotInteractableSwitchesTheInteractableOffAndTintsTheWholeButton) {
    Load();
    Button->SetInteractable(false);
    EXPECT_FALSE(Button->Interactable);
    EXPECT_FALSE(Button->Object().GetComponent<Interactable>()->Enabled());
    // Block and label are both drawn white when untinted, so under the mask each shows exactly the
    // tint colour.
    const Color dimmed{0.5f, 0.5f, 0.5f, 0.75f};
    EXPECT_EQ(DrawnColours(), (std::vector<Color>{dimmed, dimmed}));  // block and label
    Tap();
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));  // no feedback either
    EXPECT_TRUE(Vibrations().empty());

    Button->SetInteractable(true);
    EXPECT_EQ(DrawnColours(), (std::vector<Color>{Color::White(), Color::White()}));
    Tap();
    EXPECT_EQ(Clicks, 1);
}

TEST_F(VostrelButtonTest, NotInteractableBeforeInitialisationIsKeptAndAppliedWhenTheObjectFirstActivates) {
    // The button's object starts inactive, so its creation handler has not run.
    Load({}, false);
    EXPECT_FALSE(Button->IsInitialized());
    Button->SetInteractable(false);
    EXPECT_FALSE(Button->Interactable);
    // The first activation runs the initialisation, which has to apply the switch stored earlier:
    // the Interactable did not exist when SetInteractable was called.
    Button->Object().SetActive(true);
    EXPECT_TRUE(Button->IsInitialized());
    EXPECT_FALSE(Button->Object().GetComponent<Interactable>()->Enabled());
    Tap();
    EXPECT_EQ(Clicks, 0);
}

TEST_F(VostrelButtonTest, AButtonWithoutAUiBlockLogsAndRegistersNothing) {
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        // Created straight under the root and not through Widget, so the object carries no block.
        SceneObject* o = s.CreateObject("Bare", ui.Root());
        Button = o->AddComponent<VostrelButton>();
    });
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "VostrelButton needs a UI block on its object"));
    // The one component is the button itself: no Interactable, mask or feedback was added after
    // the error.
    EXPECT_EQ(Button->Object().Components().size(), 1u);
    Button->SetInteractable(false);  // still harmless
    EXPECT_FALSE(Button->Interactable);
}

TEST_F(VostrelButtonTest, FeedbackWithoutAUiBlockLogsAndRegistersNothing) {
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        s.CreateObject("Bare", ui.Root())->AddComponent<ButtonClickFeedbacks>();
    });
    // No frame has run, so the error must come while the scene is being loaded.
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "ButtonClickFeedbacks needs a UI block on its object"));
}

TEST_F(VostrelButtonTest, TheFeedbackAlreadyOnTheObjectIsReused) {
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        SceneObject* o = ui.Widget("Button");
        o->AddComponent<ButtonClickFeedbacks>();
        Button = o->AddComponent<VostrelButton>();
    });
    RunFrames(1);
    int feedbacks = 0;
    // GetComponent hands back a single component and would hide a duplicate, so the whole list is
    // walked and counted by type.
    for (const auto& c : Button->Object().Components()) feedbacks += dynamic_cast<ButtonClickFeedbacks*>(c.get()) ? 1 : 0;
    EXPECT_EQ(feedbacks, 1);
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"PlayPreset Soft"});  // one shrink, not two
}

TEST_F(VostrelButtonTest, WithoutClickScaleEffectAPressNeitherShrinksNorVibrates) {
    Load([](VostrelButton& b) { b.ClickScaleEffect = false; });
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(Vibrations().empty());
    // The switch keeps the feedback component from being added at all, rather than leaving one
    // there that does nothing.
    EXPECT_EQ(Button->Object().GetComponent<ButtonClickFeedbacks>(), nullptr);
}

TEST_F(VostrelButtonTest, APressShrinksAtOnceAndTheReleaseSpringsBackWithAnOvershoot) {
    // A resting scale other than 1 shows that the shrink is relative: 95 % of (2, 2, 1) is (1.9,
    // 1.9, 0.95). Code that set a fixed 0.95 would pass at scale 1 but fail here.
    Load([](VostrelButton& b) { b.GetTransform().SetLocalScale({2, 2, 1}); });
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_EQ(Scale(), (Vector3{1.9f, 1.9f, 0.95f}));
    EXPECT_EQ(Vibrations(), std::vector<std::string>{"PlayPreset Soft"});
    // The shrunk block is what is drawn and hit.
    EXPECT_NEAR(Button->Object().GetComponent<ImageBlock>()->ScreenRect().Width(), 570.0f, 1e-3f);

    ScriptedPointer::Release();
    float widest = 0;
    for (int i = 0; i < 12; ++i) {  // 0.2 s
        RunFrames(1);
        widest = std::max(widest, Scale().x);
    }
    // Out-back with an overshoot of 6 goes 1.653 of the way from 1.9 to 2 at
    // its peak (2.065; the frames sample it within 0.002); the default
    // overshoot of 1.70158 only reaches 2.010.
    EXPECT_NEAR(widest, 2.064f, 0.002f);
    // The overshoot must settle exactly on the resting scale. A remainder would become the
    // starting point of later presses.
    EXPECT_EQ(Scale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"PlayPreset Soft", "PlayPreset LightImpact"}));
    EXPECT_EQ(Clicks, 1);
}

// The press shrinks the block to 95 % about its middle before the release
// comes: a tap near its edge lands outside the shrunk block, yet it pressed
// the button and is released over the rectangle it pressed.
struct EdgeTap {
    const char* Name;
    Vector2 At;  // widget 0 covers x 20..320, y 20..220
    int Clicks;
};

void PrintTo(const EdgeTap& c, std::ostream* os) { *os << c.Name; }

class VostrelButtonEdgeTest : public VostrelButtonTest, public ::testing::WithParamInterface<EdgeTap> {};

// At 95 % the block covers x 27.5..312.5 and y 25..215, so the edge points at 21, 219 and 319 lie
// outside it while still inside the full 20..320 by 20..220. Testing the release against the
// shrunk block would lose those clicks.
TEST_P(VostrelButtonEdgeTest, ATapClicksWhereverItPressedTheButton) {
    Load();
    TestSupport::PointerDriver finger(App());
    finger.PressScreen(GetParam().At);
    // Checked with no frame run in between, because the driver has already delivered the press
    // when PressScreen returns.
    EXPECT_EQ(Scale(), (Vector3{0.95f, 0.95f, 0.95f}));
    finger.Release();
    EXPECT_EQ(Clicks, GetParam().Clicks);
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"PlayPreset Soft", "PlayPreset LightImpact"}));

    // A tap within one frame, too, once the spring-back is over.
    RunSeconds(0.3f);
    ScriptedPointer::Tap(GetParam().At);
    RunFrames(1);
    // The count carries on from the first tap, so a second click brings it to twice the expected
    // number.
    EXPECT_EQ(Clicks, 2 * GetParam().Clicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, VostrelButtonEdgeTest,
                         ::testing::Values(EdgeTap{"Middle", {170, 120}, 1}, EdgeTap{"LeftEdge", {21, 120}, 1},
                                           EdgeTap{"RightEdge", {319, 120}, 1}, EdgeTap{"BottomEdge", {170, 21}, 1},
                                           EdgeTap{"TopEdge", {170, 219}, 1}, EdgeTap{"Corner", {21, 219}, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VostrelButtonTest, AReleaseOutsideTheRectangleItPressedClicksNothing) {
    Load();
    TestSupport::PointerDriver finger(App());
    finger.PressScreen({21, 120});
    // x 10 is left of the full-size block, which begins at 20, so the release misses the rectangle
    // as it was when pressed. The feedback still plays its release half; only the click is
    // withheld.
    finger.MoveToScreen({10, 120});
    finger.Release();
    EXPECT_EQ(Clicks, 0);
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"PlayPreset Soft", "PlayPreset LightImpact"}));
}

TEST_F(VostrelButtonTest, ASecondPressDuringTheSpringBackShrinksAtOnce) {
    Load();
    ScriptedPointer::Tap(UiKitTest::CentreOf(0));
    // Three frames are 0.05 s of the 0.2 s spring-back, so the next press arrives while the
    // animation is still running.
    RunFrames(3);
    ASSERT_NE(Scale().x, 0.95f);
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_EQ(Scale().x, 0.95f);
    // Twenty frames last longer than a whole spring-back, so one left running would have brought
    // the scale back to 1 by now despite the held press.
    RunFrames(20);  // the killed spring-back writes no more
    EXPECT_EQ(Scale().x, 0.95f);
}

TEST_F(VostrelButtonTest, ACancelledPressSpringsBackToo) {
    Load();
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    RunFrames(1);
    // No release is ever sent in this test, so the return to scale 1 and the second vibration can
    // only come from the cancellation. Without it the button would stay shrunk.
    Button->SetInteractable(false);  // the press in progress is cancelled
    RunSeconds(0.3f);
    EXPECT_EQ(Scale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(Vibrations(), (std::vector<std::string>{"PlayPreset Soft", "PlayPreset LightImpact"}));
}

}  // namespace
