/*
 * Builds the garage's car panel and connects it to shared assets instead of linking its parts
 * directly. CarPowerUI and the bars are given the same three ratio assets, and the slot labels are
 * given the level assets and the transforms of anchors placed on the car. MakeGaragePanelAssets
 * must run before BuildGaragePanel, and the car and its slots must already be in the scene,
 * because they are found by object name. Those names are built from the category names, both when
 * objects are created and when FindGaragePanel looks them up.
 */
#include "Scenes/GaragePanel.h"

#include <string>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Scenes/GarageScene.h"

namespace Scenes {
namespace {

using Engine::HorizontalAlignment;
using Engine::Length;
using Engine::SceneObject;
using Engine::VerticalAlignment;
using PhysicsMergeSystem::MergableObjectCategory;
using Vostrel::Scripts::UI::VostrelProgressBar;

// The loops over slots, anchors and labels all run over this list. A category added here also
// needs its entry in SlotLevels, or at() throws while the panel is built.
constexpr MergableObjectCategory CATEGORIES[] = {MergableObjectCategory::Body, MergableObjectCategory::Wheel,
                                                 MergableObjectCategory::Engine};
constexpr float BAR_WIDTH = 560.0f;
constexpr float BAR_HEIGHT = 60.0f;
// The bars keep this far from the screen's edges (as the balance does in the other corner).
constexpr float BAR_MARGIN = 40.0f;
// A slot label's text: small enough that "DROP HERE!" at the top of its pulse
// keeps clear of the labels beside it.
constexpr float LABEL_WIDTH = 180.0f;
constexpr float LABEL_HEIGHT = 56.0f;
constexpr float LABEL_FONT_SIZE = 28.0f;
// Speed, weight, acceleration.
const Engine::Color BAR_COLORS[] = {{0.3f, 0.85f, 0.35f, 1.0f}, {0.95f, 0.6f, 0.2f, 1.0f}, {0.35f, 0.7f, 1.0f, 1.0f}};

// Part of the asset, anchor and label names, and by itself the name of a slot's object, so a
// changed category name must be changed on the slot objects too.
std::string Name(MergableObjectCategory c) { return std::string(PhysicsMergeSystem::CategoryName(c)); }

// `row` sets both the height and the colour, so it must be an index into BAR_COLORS, 0 to 2.
VostrelProgressBar* MakeBar(Engine::Scene& s, SceneObject* parent, const std::string& name, int row,
                            Vostrel::Scripts::ReferenceValue::Float01Ref* value) {
    SceneObject* bar = s.CreateObject(name, parent);
    auto* block = bar->AddComponent<Engine::UiBlock>();
    block->SetSize({Length::Fixed(BAR_WIDTH), Length::Fixed(BAR_HEIGHT)});
    block->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Top});
    // Rows are one and a half bar heights apart: rows 0, 1 and 2 sit at -40, -130 and -220, which
    // leaves 30 between bars.
    block->SetPosition(
        {Length::Fixed(BAR_MARGIN), Length::Fixed(-BAR_MARGIN - BAR_HEIGHT * 1.5f * static_cast<float>(row))});
    auto* background = s.CreateObject("Background", bar)->AddComponent<Engine::ImageBlock>();
    auto* fill = s.CreateObject("Fill", &background->Object())->AddComponent<Engine::ImageBlock>();
    fill->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Center});
    background->SetColor({0.1f, 0.12f, 0.2f, 0.6f});
    fill->SetColor(BAR_COLORS[row]);
    // The bars only show: a swipe over them still turns the car.
    background->SetBlocksPointer(false);
    fill->SetBlocksPointer(false);
    auto* progress = bar->AddComponent<VostrelProgressBar>();
    // Makes the bar follow the ratio asset set on the next line, its link to the car's stats.
    progress->Source = VostrelProgressBar::ProgressSource::RefValue;
    progress->Reference = value;
    progress->Fill = fill;
    progress->Background = background;
    return progress;
}

}  // namespace

// `g.Library` must be set before this call, since its present value is copied into the stats. The
// anchor references are created empty here and filled by BuildGaragePanel.
void MakeGaragePanelAssets(Engine::Application& app, GarageAssets& g) {
    Engine::AssetRegistry& assets = app.Assets();
    g.CarStats = assets.Create<CarSystem::CarStatsSo>("CarStats");
    g.CarStats->BaseStats = PANEL_BASE_STATS;
    g.CarStats->MaxValues = PANEL_MAX_STATS;
    g.CarStats->SpeedByWeightFactor = PANEL_SPEED_BY_WEIGHT;
    g.CarStats->MinCarSpeed = PANEL_MIN_CAR_SPEED;
    g.CarStats->ObjectLibrary = g.Library;
    g.SpeedRatio = assets.Create<Vostrel::Scripts::ReferenceValue::Float01Ref>("SpeedRatio");
    g.WeightRatio = assets.Create<Vostrel::Scripts::ReferenceValue::Float01Ref>("WeightRatio");
    g.AccelerationRatio = assets.Create<Vostrel::Scripts::ReferenceValue::Float01Ref>("AccelerationRatio");
    g.RaceButtonClicked = assets.Create<Vostrel::Scripts::ScriptableEvent::GameEvent>("OnRaceButtonClicked");
    for (MergableObjectCategory c : CATEGORIES) {
        g.SlotLabelAnchors[c] =
            assets.Create<Vostrel::Scripts::ReferenceValue::TransformRef>(Name(c) + "LevelTextTransform");
    }
}

void BuildGaragePanel(Engine::Scene& s, const GarageAssets& assets) {
    // The anchors ride on the car, above each slot's model: on the displayed
    // car's turntable when there is one, else on the car model.
    SceneObject* carModel = s.FindObject("VisualCar");
    if (!carModel) carModel = s.FindObject("CarModel");
    for (MergableObjectCategory c : CATEGORIES) {
        // With no car in the scene the anchor gets a null parent and is not moved, but its
        // reference is still filled, so the label has a target.
        SceneObject* anchor = s.CreateObject(Name(c) + "LevelTextAnchor", carModel);
        const Engine::Vector3 top = CarModelTop(assets.Options, c);
        if (carModel) {
            anchor->GetTransform().SetPosition(top + Engine::Vector3(0.0f, PANEL_LABEL_ANCHOR_RISE, 0.0f));
        }
        // at() throws when the category has no entry, so the panel's assets must have been made
        // first.
        assets.SlotLabelAnchors.at(c)->SetValue(&anchor->GetTransform());
    }

    SceneObject* root = s.CreateObject("PanelUi");
    root->AddComponent<Engine::UiRoot>();

    SceneObject* bars = s.CreateObject("PowerBars", root);
    bars->AddComponent<Engine::UiBlock>();
    MakeBar(s, bars, "SpeedBar", 0, assets.SpeedRatio);
    MakeBar(s, bars, "WeightBar", 1, assets.WeightRatio);
    MakeBar(s, bars, "AccelerationBar", 2, assets.AccelerationRatio);

    // Stays null without PanelRaceButton, and then no gate is added at the end. A race button
    // built elsewhere can get its gate from a direct call to AddRaceButtonGate.
    Vostrel::Scripts::UI::VostrelButton* button = nullptr;
    if (assets.Options.PanelRaceButton) {
        SceneObject* buttonObject = s.CreateObject("RaceButton", root);
        auto* buttonBlock = buttonObject->AddComponent<Engine::ImageBlock>();
        buttonBlock->SetSize({Length::Fixed(500.0f), Length::Fixed(200.0f)});
        buttonBlock->SetAlignment({HorizontalAlignment::Center, VerticalAlignment::Bottom});
        buttonBlock->SetPosition({Length::Fixed(0.0f), Length::Fixed(150.0f)});
        s.CreateObject("RaceText", buttonObject)->AddComponent<Engine::TextBlock>("RACE");
        button = buttonObject->AddComponent<Vostrel::Scripts::UI::VostrelButton>();
        // A click just raises the event asset, so the panel needs no knowledge of who starts the
        // race.
        button->OnClick.Add<Vostrel::Scripts::ScriptableEvent::GameEvent>(
            assets.RaceButtonClicked, [](Vostrel::Scripts::ScriptableEvent::GameEvent& e) { e.Raise(); }, "Raise");
    }

    SceneObject* labels = s.CreateObject("SlotLabels", root);
    labels->AddComponent<Engine::UiBlock>();
    for (MergableObjectCategory c : CATEGORIES) {
        SceneObject* label = s.CreateObject(Name(c) + "LevelLabel", labels);
        auto* block = label->AddComponent<Engine::UiBlock>();
        block->SetSize(Engine::Length3::Fixed(0.0f, 0.0f));
        block->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
        SceneObject* textObject = s.CreateObject("Text", label);
        auto* text = textObject->AddComponent<Engine::TextBlock>();
        text->SetSize(Engine::Length3::Fixed(LABEL_WIDTH, LABEL_HEIGHT));
        text->SetFontSize(LABEL_FONT_SIZE);
        auto* controller = label->AddComponent<UI::CarPartLevelTextController>();
        controller->PartLevel = assets.SlotLevels.at(c);
        // The body's own label gets the same level asset twice, as PartLevel and as BodyPart; the
        // flag tells the controller which case it has.
        controller->IsBodyPart = c == MergableObjectCategory::Body;
        controller->BodyPart = assets.SlotLevels.at(MergableObjectCategory::Body);
        controller->TargetTransform = assets.SlotLabelAnchors.at(c);
        controller->LevelText = text;
        controller->IsHoldingMergable = assets.IsHoldingMergable;
    }

    // Kept outside the UI root, as it holds logic and draws nothing itself.
    SceneObject* logic = s.CreateObject("CarPanel");
    auto* power = logic->AddComponent<UI::CarPowerUI>();
    power->CarData = assets.CarStats;
    power->Holders = assets.Slots;
    // The same assets the bars were given above; a different one here would cut a bar off from its
    // value.
    power->SpeedRatio = assets.SpeedRatio;
    power->WeightRatio = assets.WeightRatio;
    power->AccelerationRatio = assets.AccelerationRatio;
    if (button) AddRaceButtonGate(s, *logic, button, assets);
}

// Runs once while the scene is built and takes what exists at that moment, so the slots and the
// buyer must come first.
Utilities::RaceButtonController* AddRaceButtonGate(Engine::Scene& s, SceneObject& on,
                                                   Vostrel::Scripts::UI::VostrelButton* button,
                                                   const GarageAssets& assets) {
    auto* race = on.AddComponent<Utilities::RaceButtonController>();
    race->Button = button;
    // The reference is read now and not kept: a buyer stored in it later is not seen by this
    // controller. With no reference the button is left null.
    race->BuyButton = assets.BuyerRef ? assets.BuyerRef->Value() : nullptr;
    race->MergeAreaObjects = assets.TableList;
    race->IsMergeTutorialActive = assets.IsMergeTutorialActive;
    for (MergableObjectCategory c : CATEGORIES) {
        SceneObject* slotObject = s.FindObject(Name(c));
        // A slot that is absent or has no StatHolder is skipped, so Holders can end up with fewer
        // than three entries.
        if (auto* slot = slotObject ? slotObject->GetComponent<PhysicsMergeSystem::StatHolder>() : nullptr) {
            race->Holders.emplace_back(slot);
        }
    }
    return race;
}

// Anything not loaded stays null. Bars and labels are told apart by the names BuildGaragePanel
// gave them.
GaragePanel FindGaragePanel(Engine::Application& app) {
    GaragePanel p;
    p.Power = app.FindFirst<UI::CarPowerUI>();
    p.RaceController = app.FindFirst<Utilities::RaceButtonController>();
    p.RaceButton = app.FindFirst<Vostrel::Scripts::UI::VostrelButton>();
    for (auto* bar : app.FindAll<VostrelProgressBar>()) {
        const std::string& name = bar->Object().Name();
        if (name == "SpeedBar") p.SpeedBar = bar;
        if (name == "WeightBar") p.WeightBar = bar;
        if (name == "AccelerationBar") p.AccelerationBar = bar;
    }
    for (auto* label : app.FindAll<UI::CarPartLevelTextController>()) {
        for (MergableObjectCategory c : CATEGORIES) {
            // Labels that are found get an entry and no others, so GaragePanel::Label throws for a
            // category without one.
            if (label->Object().Name() == Name(c) + "LevelLabel") p.LabelOf[c] = label;
        }
    }
    return p;
}

}  // namespace Scenes
