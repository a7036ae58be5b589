#pragma once
// The garage test scene with its car panel, played with a finger.
#include <functional>

#include "Engine/UI/ImageBlock.h"
#include "Scripts/PhysicsMergeSystem/GarageFixture.h"
#include "Support/GaragePanel.h"

namespace GarageTest {

class GaragePanelFixture : public GarageFixture {
protected:
    // Loads the garage with its panel; `beforeFirstFrame` runs after every
    // creation handler and before the first frame.
    void LoadPanelGarage(TestSupport::GarageOptions options = {}, const std::function<void()>& beforeFirstFrame = {}) {
        options.WithPanel = true;
        MakeAssets(options);
        Haptic = TestSupport::RecordingHaptics::Install();
        VostrelHaptics::Scripts::Haptics::SetActive(true);
        LoadScene(TestSupport::GarageSceneBuilder(Assets));
        G = TestSupport::FindGarage(App());
        P = TestSupport::FindGaragePanel(App());
        Pointer = std::make_unique<TestSupport::PointerDriver>(App());
        if (beforeFirstFrame) beforeFirstFrame();
        RunFrames(1);
    }

    // A tap on the race button's block, as a finger would.
    void TapRaceButton() {
        const auto* block = P.RaceButton->Object().GetComponent<Engine::ImageBlock>();
        Pointer->PressScreen(block->ScreenRect().Center());
        Pointer->Release();
    }
    // Whether the race button takes clicks, as far as the player can tell:
    // its block takes gestures and it shows at full brightness.
    bool RaceButtonOpen() const {
        const auto* interactable = P.RaceButton->Object().GetComponent<Engine::Interactable>();
        const auto* block = P.RaceButton->Object().GetComponent<Engine::ImageBlock>();
        const bool open = interactable && interactable->Enabled();
        EXPECT_TRUE(block->Tint() == (open ? Vostrel::Scripts::UI::VostrelButton::ENABLED_TINT
                                           : Vostrel::Scripts::UI::VostrelButton::DISABLED_TINT))
            << "the button's tint does not match its state";
        return open;
    }

    TestSupport::GaragePanel P;
};

}  // namespace GarageTest
