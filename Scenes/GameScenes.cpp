/*
 * Builds the loading, garage and race scenes as functions that run when their scene is loaded, and
 * reports play as lines of text. Registration makes the assets first; the garage builder then
 * keeps its own copy of the GameScenes record, whose pointers and shared counter block lead to the
 * same objects as the copy handed to the caller. In the garage, clicks and game events run
 * response lists that pay, switch settings, end the tutorial, load the race or raise a counter.
 * PlayLog sits outside the scenes: each poll compares counters, table parts, slot levels, race
 * record and balance with what it last saw.
 */
#include "Scenes/GameScenes.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Input/Screen.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Scenes/GarageLooks.h"
#include "Scenes/GaragePanel.h"
#include "Scripts/PhysicsMergeSystem/BuyMergableObjectCostData.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/UI/SettingsRowToggle.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"
#include "Vostrel/Scripts/UI/VostrelToggle.h"
#include "Vostrel/Scripts/Utilities/LoadingScreen.h"
#include "Vostrel/Scripts/Utilities/SceneLoader.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticsInitializer.h"

namespace Scenes {
namespace {

using Engine::SceneObject;
using Vostrel::Scripts::ReferenceValue::BoolRef;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;
using Vostrel::Scripts::UI::VostrelButton;

// The rows load and save under these strings, so renaming one cuts players off from the setting
// already stored. They equal the asset names given at registration, but nothing ties the two
// together.
constexpr const char* SOUND_SAVE_KEY = "IsSoundOn";
constexpr const char* HAPTICS_SAVE_KEY = "IsHapticsOn";

// One rectangle serves both the drawn box and the centre functions at the end, so moving a button
// here also moves the point they report.
struct ButtonPlace {
    float X, Y, Width, Height;  // bottom-left corner and size, screen pixels
    // For the buy button this gives (371 + 250, 150 + 100) = (621, 250).
    Engine::Vector2 Centre() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
};
// The row runs from left to right without overlap: the switches end at x = 350, this button covers
// 371 to 871 and the race button starts at 920. All four are centred on y = 250, so a change of
// height needs a matching change of Y.
constexpr ButtonPlace BUY_BUTTON{371.0f, 150.0f, 500.0f, 200.0f};
constexpr ButtonPlace RACE_BUTTON{920.0f, 150.0f, 280.0f, 200.0f};
// Bottom left, beside the buy button: the power bars take the top-left corner.
constexpr ButtonPlace SOUND_SWITCH{30.0f, 175.0f, 150.0f, 150.0f};
constexpr ButtonPlace HAPTICS_SWITCH{200.0f, 175.0f, 150.0f, 150.0f};

// Button faces and the dark letters written on them.
constexpr Engine::Color BUY_FACE{1.0f, 0.78f, 0.2f, 1.0f};
constexpr Engine::Color RACE_FACE{0.35f, 0.82f, 0.4f, 1.0f};
constexpr Engine::Color SWITCH_FACE{0.85f, 0.9f, 0.96f, 1.0f};
constexpr Engine::Color LABEL_INK{0.1f, 0.1f, 0.14f, 1.0f};
constexpr float BUTTON_FONT_SIZE = 64.0f;

// The text goes on a child object of the face and gets no size or alignment here; a caller that
// puts two texts on one face has to set both itself.
Engine::TextBlock* Label(Engine::Scene& s, SceneObject* face, const std::string& name, const std::string& text,
                         float fontSize) {
    auto* label = s.CreateObject(name, face)->AddComponent<Engine::TextBlock>(text);
    label->SetColor(LABEL_INK);
    label->SetFontSize(fontSize);
    return label;
}

// Left and bottom alignment makes the position an offset from the bottom-left corner, which is
// what ButtonPlace holds. An empty label creates no text object at all, leaving the caller to add
// its own.
SceneObject* UiBox(Engine::Scene& s, SceneObject* root, const std::string& name, const ButtonPlace& place,
                   const std::string& label, Engine::Color face, float fontSize = BUTTON_FONT_SIZE) {
    SceneObject* o = s.CreateObject(name, root);
    auto* block = o->AddComponent<Engine::ImageBlock>();
    block->SetSize(Engine::Length3::Fixed(place.Width, place.Height));
    block->SetAlignment({Engine::HorizontalAlignment::Left, Engine::VerticalAlignment::Bottom});
    block->SetPosition(Engine::Length3::Fixed(place.X, place.Y));
    block->SetColor(face);
    if (!label.empty()) Label(s, o, name + "Label", label, fontSize);
    return o;
}

// Reads the saved settings into the switches before the garage's first frame
// and applies them to sound and haptics.
class SettingsStart : public Engine::Component {
public:
    std::vector<Engine::Handle<Vostrel::Scripts::UI::SettingsRow>> Rows;
    Engine::Handle<BoolRef> IsSoundOn;
    Engine::Handle<BoolRef> IsHapticsOn;

protected:
    void OnFirstFrame() override {
        // One row that fails to load leaves the others and the settings' effect alone.
        for (const auto& row : Rows) {
            // A row that no longer exists is skipped.
            if (auto* r = row.Get()) Engine::Application::Guard(r, [r] { r->Load(); });
        }
        // Has to come after the loop: the rows bring in the saved state, and these two calls pass
        // on what the values then hold. Applied earlier, they would use the values from before
        // loading.
        Vostrel::Scripts::Audio::AudioManager::ApplySoundSetting(IsSoundOn.Get());
        VostrelHaptics::Scripts::HapticsInitializer::ApplyHapticsSetting(IsHapticsOn.Get());
    }
};

// Wires one switch: the toggle works on `value`, the row ties that toggle to its save key, and
// `apply` carries the state to sound or haptics. The lambdas keep the bare `value` pointer, so the
// BoolRef must outlive the scene; it comes from the application's asset registry.
Vostrel::Scripts::UI::SettingsRowToggle* SettingSwitch(Engine::Scene& s, SceneObject* root, const std::string& name,
                                                       const ButtonPlace& place, const char* saveKey, BoolRef* value,
                                                       void (*apply)(const BoolRef*)) {
    SceneObject* o = UiBox(s, root, name, place, name, SWITCH_FACE, 36.0f);
    AddSwitchLook(s, *o);
    auto* toggle = o->AddComponent<Vostrel::Scripts::UI::VostrelToggle>();
    toggle->Type = Vostrel::Scripts::UI::VostrelToggle::ToggleType::RefValue;
    toggle->Reference = value;
    auto* row = o->AddComponent<Vostrel::Scripts::UI::SettingsRowToggle>();
    row->SaveKey = saveKey;
    row->ToggleController = toggle;
    // The same function answers both on and off, since it receives the value itself and reads the
    // state from there.
    toggle->OnToggleOn.AddStatic([value, apply] { apply(value); }, "Apply " + name);
    toggle->OnToggleOff.AddStatic([value, apply] { apply(value); }, "Apply " + name);
    // A click goes to the row rather than straight to the toggle, as the row knows both the toggle
    // and the save key.
    toggle->OnClick.Add(row, &Vostrel::Scripts::UI::SettingsRowToggle::Toggle);
    return row;
}

// `field` picks the counter to raise, for example &PlayCounters::Merges. The listener holds its
// own share of the counters, so they stay alive as long as it does.
void Count(SceneObject* on, GameEvent* event, std::shared_ptr<PlayCounters> counters, int PlayCounters::*field) {
    auto* listener = on->AddComponent<GameEventListener>();
    listener->Event = event;
    listener->Response.AddStatic([counters, field] { ++((*counters).*field); }, "Count");
}

// The game's car stats, on the garage's stat asset and part data.
void TuneCar(GarageAssets& garage) {
    if (CarSystem::CarStatsSo* stats = garage.CarStats) {
        stats->BaseStats = GAME_BASE_STATS;
        stats->MaxValues = GAME_MAX_STATS;
        stats->MinCarSpeed = GAME_MIN_CAR_SPEED;
    }
    if (!garage.Library) return;
    for (const auto& entry : garage.Library->Objects) {
        PhysicsMergeSystem::MergableObjectData* data = entry.Get();
        if (!data) continue;
        // Stats grow in proportion to the level: a level 5 part gets 6 x 5 = 30 top speed, 3 x 5 =
        // 15 weight and 0.0125 x 5 = 0.0625 acceleration. The result replaces the old stat rather
        // than adding to it, so tuning the same data twice changes nothing.
        const float level = static_cast<float>(data->Level);
        const CarSystem::CarStat& per = GAME_STATS_PER_PART_LEVEL;
        data->Stat = CarSystem::CarStat(per.TopSpeed * level, per.Weight * level, per.SpeedIncreaseAcceleration * level);
    }
}

Engine::SceneBuilder LoadingScene() {
    return [](Engine::Scene& s) {
        // The sound pool and the haptics driver live on through every scene.
        SceneObject* audio = s.CreateObject("AudioManager");
        audio->AddComponent<Vostrel::Scripts::Audio::AudioManager>();
        s.CreateObject("Haptics")->AddComponent<VostrelHaptics::Scripts::HapticsInitializer>();
        s.CreateObject("LoadingText")->AddComponent<Engine::TextBlock>("Loading...");
        auto* screen = s.CreateObject("LoadingScreen")->AddComponent<Vostrel::Scripts::Utilities::LoadingScreen>();
        // Both targets are build indices and must match the numbers the scenes are registered
        // under.
        screen->SceneToLoad = GARAGE_SCENE;
        screen->RaceTutorialTargetSceneIndex = RACE_SCENE;
    };
}

Engine::SceneBuilder GarageScene(const GameScenes& game) {
    Engine::SceneBuilder garage = GarageSceneBuilder(game.Garage);
    return [garage, game](Engine::Scene& s) {
        // The garage comes first because the buyer fetched through BuyerRef below belongs to it
        // and is used straight away.
        garage(s);
        SceneObject* root = s.CreateObject("Ui");
        root->AddComponent<Engine::UiRoot>();
        // The price paid floats up from just above the buy button, over the sky;
        // the earnings shown are what the last race paid into the balance.
        const Engine::Vector2 priceStart{BuyButtonCentre().x, BUY_BUTTON.Y + BUY_BUTTON.Height + 50.0f};
        // The price starts at (621, 150 + 200 + 50) = (621, 400). RacePaid is the same object the
        // race scene's pay counter receives, which is how the amount crosses from one scene to the
        // other.
        BuildGarageHud(s, root, game.Hud, priceStart, game.Hud.RacePaid);

        // The buy button: the garage's buyer sits on its own object; a click pays.
        auto* buyer = game.Garage.BuyerRef->Value();
        // The label is left empty because this face carries two texts, each given half its height
        // below.
        SceneObject* buy = UiBox(s, root, "BuyButtonFace", BUY_BUTTON, "", BUY_FACE);
        // "Buy" on the face's upper half, the buyer's price on its lower half.
        auto* buyLabel = Label(s, buy, "BuyButtonFaceLabel", "Buy", BUTTON_FONT_SIZE);
        buyLabel->SetSize(Engine::Length3::Percent(100, 50));
        buyLabel->SetAlignment({Engine::HorizontalAlignment::Center, Engine::VerticalAlignment::Top});
        if (Engine::TextBlock* cost = buyer->CostText.Get()) {
            // The price text is created with the buyer, away from this button; it has to become a
            // child of the face for its percentage size and bottom alignment to refer to the face.
            cost->Object().GetTransform().SetParent(&buy->GetTransform(), false);
            cost->SetSize(Engine::Length3::Percent(100, 50));
            cost->SetAlignment({Engine::HorizontalAlignment::Center, Engine::VerticalAlignment::Bottom});
            cost->SetColor(LABEL_INK);
            cost->SetFontSize(BUTTON_FONT_SIZE * 0.8f);
        }
        auto* buyButton = buy->AddComponent<VostrelButton>();
        AddBuyButtonLook(*buyer, *buy->GetComponent<Engine::ImageBlock>());
        buyButton->OnClick.Add(buyer, &Vostrel::Scripts::UI::Buyer::AttemptToBuy);
        // Counted on success and not on the click, so an attempt that buys nothing leaves the
        // number of purchases alone.
        buyer->OnBuySuccess.AddStatic([counters = game.Counters] { ++counters->Purchases; }, "Count purchase");

        // The race button can be pressed once every car slot holds a part; it
        // goes to the race. The merge tutorial ends with the first part put
        // into a slot (then the parts bought are of every kind), or at the latest
        // with the race button.
        SceneObject* race = UiBox(s, root, "RaceButton", RACE_BUTTON, "Race", RACE_FACE);
        auto* loader = race->AddComponent<Vostrel::Scripts::Utilities::SceneLoader>();
        loader->SceneIndex = RACE_SCENE;
        auto* raceButton = race->AddComponent<VostrelButton>();
        GameEvent* done = game.Garage.Tutorial.TutorialDone;
        // Added ahead of the scene load, so the tutorial's end is announced while the garage is
        // still the current scene. The event is raised again by later slot drops and by this
        // button, so its listeners must accept repeats.
        raceButton->OnClick.Add<GameEvent>(done, [](GameEvent& e) { e.Raise(); }, "Raise MergeTutorialDone");
        raceButton->OnClick.Add(loader, &Vostrel::Scripts::Utilities::SceneLoader::LoadScene);
        AddRaceButtonGate(s, *race, raceButton, game.Garage);
        AddRaceButtonLook(*race, raceButton, race->GetComponent<Engine::ImageBlock>());
        auto* tutorialEnd = s.CreateObject("MergeTutorialEnd")->AddComponent<GameEventListener>();
        tutorialEnd->Event = game.Garage.DroppedOnSlot;
        // After the tutorial's own answer to the drop (which puts its hand away).
        tutorialEnd->UseDelay = true;
        tutorialEnd->FloatDelay = 0.1f;
        tutorialEnd->Response.Add<GameEvent>(done, [](GameEvent& e) { e.Raise(); }, "Raise MergeTutorialDone");

        // The rows are added while the scene is being built, so the list is complete when
        // OnFirstFrame walks it.
        auto* settings = s.CreateObject("Settings")->AddComponent<SettingsStart>();
        settings->IsSoundOn = game.IsSoundOn;
        settings->IsHapticsOn = game.IsHapticsOn;
        settings->Rows.emplace_back(SettingSwitch(s, root, "Sound", SOUND_SWITCH, SOUND_SAVE_KEY, game.IsSoundOn,
                                                  &Vostrel::Scripts::Audio::AudioManager::ApplySoundSetting));
        settings->Rows.emplace_back(
            SettingSwitch(s, root, "Haptics", HAPTICS_SWITCH, HAPTICS_SAVE_KEY, game.IsHapticsOn,
                          &VostrelHaptics::Scripts::HapticsInitializer::ApplyHapticsSetting));

        SceneObject* counting = s.CreateObject("PlayCounters");
        // These listeners are made anew with each garage, but the counts live in the shared block
        // and carry on from one visit to the next.
        Count(counting, game.Garage.ObjectMerged, game.Counters, &PlayCounters::Merges);
        Count(counting, game.Garage.DroppedOnSlot, game.Counters, &PlayCounters::SlotDrops);
    };
}

}  // namespace

GarageOptions GameGarageOptions() {
    GarageOptions o;
    o.WithTutorial = true;
    o.WithCarDisplay = true;
    o.WithPanel = true;
    // The panel's own race button stays off because GarageScene adds one with the slot gate and
    // the tutorial's end attached.
    o.PanelRaceButton = false;
    return o;
}

RaceSceneOptions GameRaceOptions(RaceLevelsMaker levels) {
    RaceSceneOptions o;
    o.Crash.Race.MaxCarSpeed = GAME_MAX_CAR_SPEED;
    o.Crash.Race.NosSpeedFactor = GAME_NOS_SPEED_FACTOR;
    o.GarageSceneIndex = GARAGE_SCENE;
    o.Levels = std::move(levels);
    return o;
}

// The order matters: the race assets are made from the garage's, so the car is tuned before them.
// Each call starts with fresh counters at zero, and a PlayLog must be given the record returned by
// the call whose scenes are running.
GameScenes RegisterGameScenes(Engine::Application& app, RaceLevelsMaker levels) {
    GameScenes game;
    game.Garage = MakeGarageAssets(app, GameGarageOptions());
    TuneCar(game.Garage);
    game.Race = MakeRaceSceneAssets(app, game.Garage, GameRaceOptions(std::move(levels)));
    game.Hud = MakeGarageHudAssets(app);
    game.IsSoundOn = app.Assets().Create<BoolRef>("IsSoundOn");
    game.IsHapticsOn = app.Assets().Create<BoolRef>("IsHapticsOn");
    app.RegisterScene(LOADING_SCENE, "Loading", LoadingScene());
    // The builder copies `game` at this point, so a field set after this line would not reach the
    // garage.
    app.RegisterScene(GARAGE_SCENE, "Garage", GarageScene(game));
    Engine::SceneBuilder race = RaceScene(game.Race);
    // Wraps the plain race scene to add the pay counter, which needs the race's objects to be
    // built first.
    app.RegisterScene(RACE_SCENE, "Race", [race, paid = game.Hud.RacePaid](Engine::Scene& s) {
        race(s);
        AddRacePayCounter(s, paid);
    });
    return game;
}

// These come from the layout constants alone and work with no scene loaded: race (1060, 250),
// sound (105, 250), haptics (275, 250).
Engine::Vector2 BuyButtonCentre() { return BUY_BUTTON.Centre(); }
Engine::Vector2 RaceButtonCentre() { return RACE_BUTTON.Centre(); }
Engine::Vector2 SoundSwitchCentre() { return SOUND_SWITCH.Centre(); }
Engine::Vector2 HapticsSwitchCentre() { return HAPTICS_SWITCH.Centre(); }

std::vector<std::string> PlayLog::Poll(Engine::Application& app) {
    std::vector<std::string> out;
    Engine::Scene* active = app.ActiveScene();
    // Without an active scene the name is empty, like the initial _scene, so polling before the
    // first load reports no scene. A load shows only as a change of name between two polls.
    const std::string scene = active ? active->Name() : std::string();
    // The slots and the balance are read once the new scene has run a frame:
    // restored parts write their levels before it.
    const bool justLoaded = scene != _scene;
    if (justLoaded) {
        _scene = scene;
        out.push_back("scene " + std::to_string(active ? active->BuildIndex() : -1) + " (" + scene + ") loaded");
        const Engine::Camera* camera = Engine::Camera::Main();
        if (scene == "Garage" && camera) {
            std::string line = "car slots on screen:";
            for (const auto& [category, level] : _scenes->Garage.SlotLevels) {
                const Engine::Vector3 p = camera->WorldToScreenPoint(CarModelTop(_scenes->Garage.Options, category));
                line += " " + std::string(PhysicsMergeSystem::CategoryName(category)) + " (" +
                        std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
                        std::to_string(static_cast<int>(std::lround(p.y))) + ")";
            }
            out.push_back(line);
        }
    }
    const PlayCounters& now = *_scenes->Counters;
    // Catches up one by one, so several purchases between polls each get a line: with 2 seen and 4
    // made, it writes "bought part 3" and "bought part 4".
    for (; _seen.Purchases < now.Purchases; ++_seen.Purchases) {
        out.push_back("bought part " + std::to_string(_seen.Purchases + 1));
    }
    for (; _seen.Merges < now.Merges; ++_seen.Merges) out.push_back("merged two parts");
    // Kept in step without a line of its own; a drop shows up through the slot levels below.
    _seen.SlotDrops = now.SlotDrops;
    // Only the parts that came onto the table since the last poll are named,
    // each looked up once, so a poll costs what the table holds.
    std::unordered_set<const void*> parts;
    const Engine::Camera* partCamera = nullptr;
    // A separate flag is needed because a null camera is also an answer; testing the pointer alone
    // would repeat the lookup for each new part.
    bool cameraLooked = false;
    for (PhysicsMergeSystem::MergableObject* part : TableParts(_scenes->Garage)) {
        // Added before the test for known parts, so the set ends up holding the whole table. It
        // replaces the old one after the loop, which forgets parts that have left. The pointers in
        // it are only compared, never followed.
        parts.insert(part);
        if (_parts.count(part) != 0) continue;
        if (!cameraLooked) {
            partCamera = Engine::Camera::Main();
            cameraLooked = true;
        }
        const Engine::Camera* camera = partCamera;
        if (!camera) continue;
        Engine::Vector3 top = part->GetTransform().Position();
        // The current height is overwritten, so a part still falling is reported at the point
        // where it comes to rest.
        top.y = _scenes->Garage.Options.PartSize;
        const Engine::Vector3 p = camera->WorldToScreenPoint(top);
        out.push_back("part " + std::string(PhysicsMergeSystem::CategoryName(part->GetCategory())) + " level " +
                      std::to_string(part->GetLevel()) + " on the table at (" +
                      std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
                      std::to_string(static_cast<int>(std::lround(p.y))) + ")");
    }
    _parts = std::move(parts);
    std::vector<int> slots;
    for (const auto& [category, level] : _scenes->Garage.SlotLevels) slots.push_back(level->Value());
    // _slots starts out empty and so differs from any filled list, which makes the first report
    // name the slots even when they hold nothing. It is updated only when a line is written, so a
    // change seen in another scene is still reported back in the garage.
    if (scene == "Garage" && !justLoaded && slots != _slots) {
        std::string line = "slots:";
        int i = 0;
        for (const auto& [category, level] : _scenes->Garage.SlotLevels) {
            // `slots` was filled by walking SlotLevels in this same order, so entry i belongs to
            // this category.
            const int v = slots[static_cast<std::size_t>(i++)];
            // Anything below 1 counts as empty, including the -1 an empty slot starts with; 2
            // gives "level 2".
            line += " " + std::string(PhysicsMergeSystem::CategoryName(category)) + " " +
                    (v < 1 ? std::string("empty") : "level " + std::to_string(v));
        }
        out.push_back(line);
        _slots = slots;
    }
    const RaceRecord& race = *_scenes->Race.Record;
    // Starts are written before ends, so a race that began and finished between two polls still
    // reads in order.
    for (; _raceStarts < race.Started; ++_raceStarts) {
        out.push_back("race level " + std::to_string(race.Level) + " started: GO!");
    }
    // _raceEnds is the index of the first end not yet reported, which relies on the record only
    // ever growing at its back.
    for (; _raceEnds < race.Ends.size(); ++_raceEnds) {
        const RaceRecord::End& end = race.Ends[_raceEnds];
        out.push_back(end.Completed ? "level " + std::to_string(end.Level) + " completed"
                                    : "car stopped: level " + std::to_string(end.Level) + " not completed");
        out.push_back("money earned in the race " + std::to_string(end.Earned));
        out.push_back("balance after the race " + std::to_string(end.Balance));
    }
    const long long balance = Vostrel::Scripts::Manager::BalanceManager::CurrentBalance();
    // _balance starts at -1, so even a balance of 0 is reported once. Several changes between two
    // polls give a single line with the latest total, and changes made during a race wait for the
    // garage.
    if (scene == "Garage" && !justLoaded && balance != _balance) {
        _balance = balance;
        out.push_back("balance " + std::to_string(balance));
    }
    return out;
}

}  // namespace Scenes
