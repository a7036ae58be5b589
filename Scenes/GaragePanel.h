#pragma once
// The garage's car panel (GarageOptions::WithPanel):
// three power bars at the top of the screen following the car's speed,
// weight and acceleration, the race button at the bottom (its click raises
// GarageAssets::RaceButtonClicked), and one label per car slot that follows
// an anchor above the slot's car model (on the displayed car's turntable with
// WithCarDisplay, so the labels turn with it).
//
// UI layout on the default portrait screen (one reference pixel is one screen
// pixel): the bars are 560 x 60 blocks stacked from 40 pixels inside the top-left corner
// (Speed, Weight, Acceleration), each with a background and a left-aligned
// fill, letting the pointer through (a swipe over them turns the car); the
// race button is a 500 x 200 image centred at the bottom, 150 up; each label
// is a zero-size block aligned bottom-left in a full-screen block, so its
// position is the anchor's viewport point, with its text (180 x 56) centred
// on it.
//
#include <map>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Scripts/CarSystem/CarStat.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Scripts/UI/CarPartLevelTextController.h"
#include "Scripts/UI/CarPowerUI.h"
#include "Scripts/Utilities/RaceButtonController.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

namespace Scenes {

struct GarageAssets;

// The car stats of the panel: each part adds its level to top speed and
// weight and 1 to acceleration (GarageScene's part data).
inline const CarSystem::CarStat PANEL_BASE_STATS{10.0f, 2.0f, 0.5f};
inline const CarSystem::CarStat PANEL_MAX_STATS{30.0f, 20.0f, 4.0f};
constexpr float PANEL_SPEED_BY_WEIGHT = 0.1f;
constexpr float PANEL_MIN_CAR_SPEED = 5.0f;
// How far above the top of its car model a slot's label anchor sits.
constexpr float PANEL_LABEL_ANCHOR_RISE = 0.6f;

// Creates the panel's assets in `assets` (called by MakeGarageAssets).
void MakeGaragePanelAssets(Engine::Application& app, GarageAssets& assets);
// Composes the panel into the garage scene (called by GarageSceneBuilder
// under WithPanel, after the car and its slots).
void BuildGaragePanel(Engine::Scene& s, const GarageAssets& assets);

// The components of a loaded panel.
struct GaragePanel {
    UI::CarPowerUI* Power = nullptr;
    Utilities::RaceButtonController* RaceController = nullptr;
    Vostrel::Scripts::UI::VostrelButton* RaceButton = nullptr;
    Vostrel::Scripts::UI::VostrelProgressBar* SpeedBar = nullptr;
    Vostrel::Scripts::UI::VostrelProgressBar* WeightBar = nullptr;
    Vostrel::Scripts::UI::VostrelProgressBar* AccelerationBar = nullptr;
    std::map<PhysicsMergeSystem::MergableObjectCategory, UI::CarPartLevelTextController*> LabelOf;

    UI::CarPartLevelTextController* Label(PhysicsMergeSystem::MergableObjectCategory c) const { return LabelOf.at(c); }
};

GaragePanel FindGaragePanel(Engine::Application& app);

// Puts a RaceButtonController on `on` for `button` and the garage's three car
// slots (found by their names in `s`): the button can be pressed when every
// slot holds a part, or when neither the garage's buy button nor its table
// can complete the car any more.
Utilities::RaceButtonController* AddRaceButtonGate(Engine::Scene& s, Engine::SceneObject& on,
                                                   Vostrel::Scripts::UI::VostrelButton* button,
                                                   const GarageAssets& assets);

}  // namespace Scenes
