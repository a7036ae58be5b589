// The cursor hand follows the pointer and shows the tapped picture while the button is held.
#include "Vostrel/Scripts/Utilities/CursorHand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"
#include "Support/PointerDriver.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::CursorHand;

namespace {

class CursorHandTest : public TestSupport::AppFixture {
protected:
    // Loads a scene with the cursor wired up, with or without a main camera. It may be called
    // again in one test: the scene is loaded anew and the members then point at the new objects.
    void Build(bool mainCamera) {
        Up = MakeAsset<Sprite>("HandUp");
        Down = MakeAsset<Sprite>("HandDown");
        LoadScene([this, mainCamera](Scene& s) {
            if (mainCamera) s.CreateObject("Main")->AddComponent<Camera>()->TaggedMain = true;
            SceneObject* canvas = s.CreateObject("Canvas");
            canvas->AddComponent<UiRoot>();
            SceneObject* parent = s.CreateObject("CursorParent", canvas);
            Parent = parent->AddComponent<UiBlock>();
            // With no size and a bottom-left alignment, the parent's rectangle shrinks to a point,
            // so its XMin and YMin are the position itself.
            Parent->SetSize(Length3::Fixed(0, 0));
            Parent->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
            SceneObject* hand = s.CreateObject("Hand", parent);
            Image = hand->AddComponent<ImageBlock>();
            auto* cursor = canvas->AddComponent<CursorHand>();
            cursor->CursorImage = Image;
            cursor->Default = Up;
            cursor->Tapped = Down;
            cursor->CursorParent = Parent;
        });
    }
    // Each call gives a new driver over the same app, so a press made through one is held and
    // released through the next.
    TestSupport::PointerDriver Pointer() { return TestSupport::PointerDriver(App()); }

    Sprite* Up = nullptr;
    Sprite* Down = nullptr;
    UiBlock* Parent = nullptr;
    ImageBlock* Image = nullptr;
};

}  // namespace

TEST_F(CursorHandTest, ShowsTappedInExactlyTheFramesTheButtonIsHeld) {
    Build(true);
    std::vector<std::string> shown;
    // Notes the sprite's name after a driver step; "none" stands in when the image has no sprite.
    auto note = [&] { shown.push_back(Image->GetSprite() ? Image->GetSprite()->Name() : "none"); };
    Pointer().MoveToScreen({100, 100});
    note();
    Pointer().PressScreen({100, 100});
    note();
    Pointer().Hold(1);
    note();
    Pointer().Release();
    note();
    Pointer().Hold(1);
    note();
    EXPECT_EQ(shown, (std::vector<std::string>{"HandUp", "HandDown", "HandDown", "HandUp", "HandUp"}));
}

TEST_F(CursorHandTest, TheHandFollowsThePointerInViewportPercentages) {
    // The position must come out the same with and without a main camera.
    for (bool mainCamera : {true, false}) {
        Build(mainCamera);
        // The expected 25 and 75 percent imply a screen of 1242 by 2688: 310.5 / 1242 = 0.25 and
        // 2016 / 2688 = 0.75.
        Pointer().MoveToScreen({310.5f, 2016});
        EXPECT_NEAR(Parent->Position().X.Value, 25, 1e-3f) << "main camera " << mainCamera;
        EXPECT_NEAR(Parent->Position().Y.Value, 75, 1e-3f) << "main camera " << mainCamera;
        EXPECT_TRUE(Parent->Position().X.IsPercent());
        // The laid-out parent sits at that point of the screen.
        EXPECT_NEAR(Parent->ScreenRect().XMin, 310.5f, 0.01f);
        EXPECT_NEAR(Parent->ScreenRect().YMin, 2016, 0.01f);
    }
}
