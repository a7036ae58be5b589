// A block's colour tweened between two colours.
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/UI/ImageBlock.h"
#include "Support/AppFixture.h"
#include "Support/ColorMatchers.h"
#include "UiKitScene.h"
#include "Vostrel/Scripts/UI/BlockColorAnimation.h"

using namespace Engine;
using TestSupport::ColorNear;
using Vostrel::Scripts::UI::BlockColorAnimation;

namespace {

// Loads one image block with the animation on the same object, so each test can read the tween's
// result straight from the block's colour.
class BlockColorAnimationTest : public TestSupport::AppFixture {
protected:
    void Load() {
        LoadScene([&](Scene& s) {
            UiKitTest::UiKitScene ui(s);
            SceneObject* o = ui.Widget("Flash");
            Block = o->GetComponent<ImageBlock>();
            Anim = o->AddComponent<BlockColorAnimation>();
            // Red, blue and alpha all differ between From and To, so a tween that skipped alpha
            // would fail the comparison at the end.
            Anim->From = {1, 0, 0, 0};
            Anim->To = {0, 0, 1, 1};
            Anim->Duration = 1;
        });
    }
    ImageBlock* Block = nullptr;
    BlockColorAnimation* Anim = nullptr;
};

TEST_F(BlockColorAnimationTest, ShowsFromAtCreationAndTweensToToAlphaIncluded) {
    Load();
    EXPECT_EQ(Block->GetColor(), (Color{1, 0, 0, 0}));
    Anim->PlayAnimation();
    // At half of the 1 second duration the out-quadratic ease gives 1 - (1 - 0.5)^2 = 0.75, so
    // blue is near 0.75 and red near 0.25.
    RunSeconds(0.5f);
    const Color half = Block->GetColor();
    EXPECT_GT(half.b, 0.5f);  // the default ease is out-quadratic: past half way at half time
    EXPECT_LT(half.b, 1.0f);
    EXPECT_NEAR(half.r + half.b, 1.0f, 1e-5f);
    // The total of 1.1 s passes the end, where the colour must equal To exactly, with no
    // tolerance.
    RunSeconds(0.6f);
    EXPECT_EQ(Block->GetColor(), (Color{0, 0, 1, 1}));
}

TEST_F(BlockColorAnimationTest, DisablingShowsFromButTheRunningTweenStillEndsAtTo) {
    Load();
    Anim->PlayAnimation();
    RunSeconds(0.25f);
    Anim->SetEnabled(false);
    // No frame runs between disabling and this check, so From has to be written within SetEnabled
    // itself.
    EXPECT_EQ(Block->GetColor(), (Color{1, 0, 0, 0}));
    RunSeconds(1);
    EXPECT_EQ(Block->GetColor(), (Color{0, 0, 1, 1}));
}

TEST_F(BlockColorAnimationTest, WithoutAUiBlockItLogsAndWritesNothing) {
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        Anim = s.CreateObject("Bare", ui.Root())->AddComponent<BlockColorAnimation>();
        Anim->Duration = 0.1f;
    });
    Anim->PlayAnimation();
    RunSeconds(0.2f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "BlockColorAnimation needs a UI block on its object"));
    // Exactly one error is allowed, although the animation is both created and played.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

}  // namespace
