// What the game's garage lays out for the player to read, headless: the
// slots' labels side by side over their own slots, also at the top of the
// "DROP HERE!" pulse, the power bars off the screen's edges, and the garage's
// own sky after a race left its level's.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "Engine/Core/Transform.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Save/SaveStore.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Scenes/GameScenes.h"
#include "Scenes/GaragePanel.h"
#include "Scripts/Tutorial/MergeSceneTutorial.h"
#include "Support/AppFixture.h"

namespace {

using Engine::UiRect;
using PhysicsMergeSystem::MergableObjectCategory;

// Every test loads the garage scene from the registered game scenes and measures what comes out:
// screen rectangles of labels and bars, or the sky in the render settings. SetUp runs before each
// of them, so the scenes are registered and the tutorial is saved as complete by the time a test
// calls LoadSceneNow.
class GarageLooksTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Game = Scenes::RegisterGameScenes(App());
        App().Saves().SaveBool(Tutorial::MergeSceneTutorial::IS_MERGE_SCENE_TUTORIAL_COMPLETE, true);
    }
    Scenes::GameScenes Game;
};

// Left to right on the screen: the wheel's, the body's and the engine's.
constexpr MergableObjectCategory ON_SCREEN[] = {MergableObjectCategory::Wheel, MergableObjectCategory::Body,
                                                MergableObjectCategory::Engine};

TEST_F(GarageLooksTest, SlotLabelsStaySideBySideOverTheirSlotsThroughTheirPulse) {
    App().LoadSceneNow(Scenes::GARAGE_SCENE);
    RunFrames(2);
    const Scenes::GaragePanel panel = Scenes::FindGaragePanel(App());
    std::map<MergableObjectCategory, Engine::TextBlock*> text;
    for (MergableObjectCategory c : ON_SCREEN) {
        text[c] = panel.Label(c)->LevelText.Get();
        ASSERT_NE(text[c], nullptr);
        EXPECT_EQ(text[c]->Text(), "DROP HERE!");
    }
    // Collects the widest scale seen on any of the three labels. Without the check on it after the
    // loop, labels that stood still would pass the overlap test.
    float largest = 0.0f;
    // Two pulses.
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        for (int i = 0; i < 3; ++i) {
            const MergableObjectCategory c = ON_SCREEN[i];
            largest = std::max(largest, text[c]->GetTransform().LocalScale().x);
            const UiRect r = text[c]->ScreenRect();
            // The slot's anchor is projected anew each frame and only x is compared, so a label
            // may sit above its slot but not drift sideways by more than a pixel.
            const Engine::Vector3 anchor =
                Engine::Camera::Main()->WorldToScreenPoint(Game.Garage.SlotLabelAnchors.at(c)->Value()->Position());
            EXPECT_NEAR(r.Center().x, anchor.x, 1.0f) << "frame " << frame;
            // The leftmost label has no left neighbour to compare with.
            if (i == 0) continue;
            const UiRect left = text[ON_SCREEN[i - 1]]->ScreenRect();
            EXPECT_LT(left.XMax, r.XMin) << "frame " << frame << ": the labels run together";
        }
        // One bad frame ends the loop, so a lasting overlap is not reported 120 times.
        if (HasFailure()) break;
    }
    EXPECT_GT(largest, 1.1f) << "the labels do not pulse";
}

TEST_F(GarageLooksTest, ThePowerBarsKeepOffTheScreensEdges) {
    App().LoadSceneNow(Scenes::GARAGE_SCENE);
    RunFrames(2);
    const Scenes::GaragePanel panel = Scenes::FindGaragePanel(App());
    const float height = static_cast<float>(Engine::Screen::Height());
    for (const auto* bar : {panel.SpeedBar, panel.WeightBar, panel.AccelerationBar}) {
        ASSERT_NE(bar, nullptr);
        const UiRect r = bar->Background->ScreenRect();
        SCOPED_TRACE(bar->Object().Name());
        EXPECT_GE(r.XMin, 30.0f);
        // Screen y grows upwards, so YMax is the bar's top edge: on a screen 1000 high it may
        // reach 970.
        EXPECT_LE(r.YMax, height - 30.0f);
    }
}

TEST_F(GarageLooksTest, TheGarageDrawsUnderItsOwnSkyAfterARace) {
    auto* dusk = MakeAsset<Engine::Material>("Sky Dusk", "Skybox");
    // The render settings are static, so this sky is still set when the garage loads. A garage
    // that set no sky would keep the dusk one and fail below.
    Engine::RenderSettings::SetSkyboxMaterial(dusk);
    App().LoadSceneNow(Scenes::GARAGE_SCENE);
    RunFrames(1);
    ASSERT_NE(Engine::RenderSettings::SkyboxMaterial(), nullptr);
    EXPECT_EQ(Engine::RenderSettings::SkyboxMaterial(), Game.Garage.Sky);
    EXPECT_EQ(Engine::RenderSettings::SkyboxMaterial()->MainColor(), Scenes::GARAGE_SKY_COLOR);
}

}  // namespace
