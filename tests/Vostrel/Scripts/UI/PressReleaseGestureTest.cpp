// Press and release of a block as two response lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Support/AppFixture.h"
#include "UiKitScene.h"
#include "Vostrel/Scripts/UI/PressReleaseGesture.h"

using namespace Engine;
using Vostrel::Scripts::UI::PressReleaseGesture;

namespace {

// Both lists write into the one vector Heard, so a comparison checks the order of the calls as
// well as their number.
class PressReleaseGestureTest : public TestSupport::AppFixture {
protected:
    // ui.Widget supplies the UI block the gesture needs, and the handlers are added inside the
    // callback so they are in place before any input is played.
    void Load() {
        LoadScene([&](Scene& s) {
            UiKitTest::UiKitScene ui(s);
            SceneObject* o = ui.Widget("Stick");
            Gesture = o->AddComponent<PressReleaseGesture>();
            Gesture->OnPressed.AddStatic([this] { Heard.push_back("pressed"); });
            Gesture->OnReleased.AddStatic([this] { Heard.push_back("released"); });
        });
    }
    PressReleaseGesture* Gesture = nullptr;
    std::vector<std::string> Heard;
};

using Strings = std::vector<std::string>;

TEST_F(PressReleaseGestureTest, APressAndItsReleaseAnywhereInvokeTheTwoLists) {
    Load();
    // Press, drag and release are scripted first and played by the frames that follow; the release
    // counts although the pointer has left the block.
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    ScriptedPointer::DragTo({1000, 2000}, 3);  // far off the block
    ScriptedPointer::Release();
    RunFrames(6);
    EXPECT_EQ(Heard, (Strings{"pressed", "released"}));
}

TEST_F(PressReleaseGestureTest, ACancelledPressInvokesNeitherListAfterThePress) {
    Load();
    ScriptedPointer::Press(UiKitTest::CentreOf(0));
    RunFrames(1);
    // One frame has let the press be heard. The object is active again before the release, so the
    // missing "released" shows that deactivation ended the press itself.
    Gesture->Object().SetActive(false);
    Gesture->Object().SetActive(true);
    ScriptedPointer::Release();
    RunFrames(2);
    EXPECT_EQ(Heard, Strings{"pressed"});
}

TEST_F(PressReleaseGestureTest, DisabledItHearsNothing) {
    Load();
    Gesture->SetEnabled(false);
    ScriptedPointer::Tap(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_TRUE(Heard.empty());
}

TEST_F(PressReleaseGestureTest, WithoutAUiBlockItLogsAndRegistersNothing) {
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        // Created directly and not through ui.Widget, so the object has no UI block; the error is
        // expected before a frame runs.
        Gesture = s.CreateObject("Bare", ui.Root())->AddComponent<PressReleaseGesture>();
    });
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "PressReleaseGesture needs a UI block on its object"));
    ScriptedPointer::Tap(UiKitTest::CentreOf(0));
    RunFrames(1);
    EXPECT_TRUE(Heard.empty());
}

}  // namespace
