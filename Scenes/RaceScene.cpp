/*
 * Assembles the playable race: it prepares assets shared with the garage, returns a builder that
 * fills a scene, and collects the running parts afterwards. The builder runs the crash and effects
 * builders first, looks up the car, tilt, camera and exhaust they leave by name, then adds levels,
 * HUD, sounds and listeners. From then on control flows through game events: the level start,
 * hits, pick-ups and the two endings each reach a listener whose responses call the parts. The
 * earnings text works apart from these events, comparing the current balance each frame with the
 * one it stored on its first frame.
 */
#include "Scenes/RaceScene.h"

#include <algorithm>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/Screen.h"
#include "Engine/Physics/Physics.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Scenes/RaceHud.h"
#include "Scripts/QuickTimeEvents/QteProcess.h"
#include "Vostrel/Scripts/Audio/AudioPlayer.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/ReferenceValue/ValueSetter.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventListener.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"
#include "Vostrel/Scripts/Utilities/SkyboxColorController.h"

namespace Scenes {
namespace {

using CarSystem::CarController;
using Engine::Length;
using Engine::Length3;
using Engine::SceneObject;
using Vostrel::Scripts::Audio::AudioPlayer;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::Manager::LevelManager;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::ReferenceValue::ValueSetter;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventListener;

// The HUD's places on the 1242 x 2688 portrait screen (pixels, origin bottom left).
constexpr float COUNT_DOWN_SIZE = 400.0f;
// The gauge is a square in the bottom right corner: its left edge is 1242 - 360 - 40 = 842 and its
// bottom edge 40, so the same margin remains on both sides.
constexpr float GAUGE_SIZE = 360.0f;
constexpr float GAUGE_MARGIN = 40.0f;
constexpr float EARNINGS_WIDTH = 400.0f;
constexpr float EARNINGS_HEIGHT = 120.0f;
constexpr float HINT_WIDTH = 900.0f;
constexpr float HINT_HEIGHT = 160.0f;
constexpr float HINT_Y = 700.0f;
constexpr float BADGE_AREA_WIDTH = 800.0f;
constexpr float BADGE_AREA_HEIGHT = 600.0f;

// Gives each listener an object of its own and returns it with no responses yet; the caller adds
// them. The name only serves to tell the objects apart in the scene.
GameEventListener* Listen(Engine::Scene& s, const std::string& name, GameEvent* event) {
    auto* listener = s.CreateObject(name)->AddComponent<GameEventListener>();
    listener->Event = event;
    return listener;
}

// A block of a fixed size placed by its bottom-left corner (or centred with `centred`).
template <class Block, class... A>
Block* Place(Engine::Scene& s, SceneObject* parent, const std::string& name, float x, float y, float w, float h,
             A&&... args) {
    // Position counts from the parent's bottom-left corner because both alignments are set that
    // way. A caller that wants a centred block works out the corner itself: a hint 900 wide on a
    // 1242 screen gets x = (1242 - 900) / 2 = 171.
    SceneObject* o = s.CreateObject(name, parent);
    auto* block = o->AddComponent<Block>(std::forward<A>(args)...);
    block->SetSize(Length3::Fixed(w, h));
    block->SetAlignment({Engine::HorizontalAlignment::Left, Engine::VerticalAlignment::Bottom});
    block->SetPosition(Length3::Fixed(x, y));
    return block;
}

// Holds a single clip at a fixed pitch, so a repeated hit or pick-up sounds the same each time.
AudioPlayer* SoundPlayer(Engine::Scene& s, const std::string& name, Engine::AudioClip* clip, float volume) {
    auto* player = s.CreateObject(name)->AddComponent<AudioPlayer>();
    player->Clips.emplace_back(clip);
    player->Volume = volume;
    player->RandomizePitch = false;
    return player;
}

// Spelling out the member pointer's type picks the Play that takes no arguments, so the listeners
// below can pass it without a cast.
constexpr void (AudioPlayer::*PLAY)() = &AudioPlayer::Play;

}  // namespace

// Turns off the road, barrier, walls and lane walls of the plain crash scene, since here the level
// templates place such pieces; leaving them on would put a second set in the same space. The
// camera's simple following is off too, as this scene works with the setters on "FollowCamera".
RaceCrashOptions RaceSceneOptions::DefaultCrash() {
    RaceCrashOptions c;
    c.Race.WithRoad = false;
    c.Race.WithBarrier = false;
    c.Race.WallZ.clear();
    c.Race.Steering.WithLaneWalls = false;
    c.Race.Steering.WithEffectPivots = true;
    c.Race.Steering.BareWheelsForEmptySlot = true;
    c.CameraFollowsCar = false;
    return c;
}

RaceEffectsOptions RaceSceneOptions::DefaultEffects() {
    RaceEffectsOptions e;
    e.OnSteering = true;
    return e;
}

// The order matters: options are settled before the crash assets are made from them, the garage's
// car is merged in next, and the level templates come after that because they are handed the crash
// assets.
RaceSceneAssets MakeRaceSceneAssets(Engine::Application& app, const GarageAssets& garage,
                                    const RaceSceneOptions& options) {
    using namespace Vostrel::Scripts::ReferenceValue;
    Engine::AssetRegistry& registry = app.Assets();
    RaceSceneAssets a;
    a.Options = options;
    // The garage's maximum level replaces whatever the caller's race options held, so both scenes
    // count upgrades against the same limit. It has to be set before the next line reads the
    // options.
    a.Options.Crash.Race.MaxLevel = garage.Options.MaxLevel;
    a.Crash = MakeRaceCrashAssets(app, a.Options.Crash);

    // One car for garage and race: the garage's part library and stats, whose
    // level assets the race's model display reads.
    RaceAssets& race = a.Crash.Race;
    // A garage without a library or stats leaves the race's own in place, so the race can also be
    // built with empty garage assets.
    if (garage.Library) race.Library = garage.Library;
    if (CarSystem::CarStatsSo* stats = garage.CarStats) {
        race.Stats = stats;
        // Makes the stats and the race point at one level asset, whichever side has it. If the
        // stats already hold a BodyLevel, the race drops its own and takes that one; if the slot
        // is empty, the race's asset is written into the stats. This changes the garage's stats
        // object itself, so an upgrade bought there is the level the race reads.
        auto share = [](Engine::Handle<IntRef>& statLevel, IntRef*& raceLevel) {
            if (IntRef* own = statLevel.Get()) {
                raceLevel = own;
            } else {
                statLevel = raceLevel;
            }
        };
        share(stats->BodyLevel, race.BodyLevel);
        share(stats->WheelLevel, race.WheelLevel);
        share(stats->EngineLevel, race.EngineLevel);
    }
    // An empty model count means the garage has no display set up, and the race then keeps its
    // own.
    if (!garage.CarDisplay.ModelCount.empty()) race.Steering.Display = garage.CarDisplay;

    a.Effects = MakeRaceEffectsAssets(app, a.Options.Effects);
    // Without a Levels function the level lists stay at their defaults.
    if (a.Options.Levels) a.Levels = a.Options.Levels(app, a.Crash);

    // The race's sounds, all in one place.
    a.Sounds.CountDown = registry.Create<Engine::AudioClip>("RaceCountDown", 4.0f);
    a.Sounds.Crash = registry.Create<Engine::AudioClip>("RaceCrash", 0.6f);
    a.Sounds.Pickup = registry.Create<Engine::AudioClip>("RacePickup", 0.3f);

    // One asset serves the level manager, the sky and the race record, so they agree on the
    // current level.
    a.CurrentLevel = registry.Create<IntRef>("RaceCurrentLevel");
    a.BonusLevelStarted = registry.Create<GameEvent>("BonusLevelStarted");
    a.IsTutorialActive = registry.Create<BoolRef>("IsRaceTutorialActive");
    a.GaugeSpeedMultiplier = registry.Create<FloatRef>("CarGaugeSpeedMultiplier");
    a.CountColors.SetKeys({{Engine::Color(1.0f, 0.85f, 0.2f, 1.0f), 0.0f}, {Engine::Color(0.3f, 1.0f, 0.4f, 1.0f), 1.0f}},
                          {{1.0f, 0.0f}});

    // Copied into a local so that the template's function holds a plain number; a reference to the
    // local asset struct would dangle once this function has returned.
    const float badgeDuration = a.Options.BadgeDuration;
    a.Badge = registry.Create<Engine::Template>("QteBadge", [badgeDuration](Engine::Scene& s) {
        SceneObject* badge = s.CreateObject("QteBadge");
        badge->AddComponent<Engine::ImageBlock>()->SetSize(Length3::Fixed(220.0f, 110.0f));
        s.CreateObject("Label", badge)->AddComponent<Engine::TextBlock>("Tap!");
        auto* fill = s.CreateObject("Fill", badge)->AddComponent<Engine::ImageBlock>();
        auto* bar = badge->AddComponent<Vostrel::Scripts::UI::VostrelProgressBar>();
        bar->Fill = fill;
        auto* process = badge->AddComponent<QuickTimeEvents::QteProcess>();
        process->ProgressBar = bar;
        process->ProcessDuration = badgeDuration;
        auto* button = badge->AddComponent<Vostrel::Scripts::UI::VostrelButton>();
        // Button, process and bar sit on the badge itself, so a tap anywhere on it reaches Cancel,
        // while the process shows its progress through the bar and the Fill child.
        button->OnClick.Add(process, &QuickTimeEvents::QteProcess::Cancel);
        return badge;
    });
    return a;
}

// The builder captures copies, so it may run after the caller's assets are gone. The copies still
// point at the same events, values and record, which is how results get back to the caller.
Engine::SceneBuilder RaceScene(const RaceSceneAssets& assets) {
    Engine::SceneBuilder crash = RaceCrashSceneBuilder(assets.Crash);
    return [crash, assets](Engine::Scene& s) {
        const RaceSceneOptions& o = assets.Options;
        const RaceAssets& race = assets.Crash.Race;
        // A burst wall's pieces fly off by the blast and never stop the car.
        Engine::Physics::IgnoreLayerCollision(RaceOptions::PIECE_LAYER, RaceOptions::CAR_LAYER);
        // Must come before the lookups below: they use "Car", "CarTilt", "FollowCamera" and
        // "Exhaust" without a null check, so these names and their components have to exist once
        // both builders have run.
        crash(s);
        BuildRaceEffects(s, race, assets.Effects);

        SceneObject* carObject = s.FindObject("Car");
        auto* car = carObject->GetComponent<CarController>();
        auto* tilt = s.FindObject("CarTilt")->GetComponent<CarFX::CarHitTheObstacleFX>();
        SceneObject* followCamera = s.FindObject("FollowCamera");
        auto* gameCamera = followCamera->GetComponent<CameraFX::GameCameraSetter>();
        auto* nosCamera = followCamera->GetComponent<CameraFX::NosCameraSetter>();
        auto* exhaust = s.FindObject("Exhaust")->GetComponent<CarFX::ExhaustParticleSetter>();

        // The level, its sky, and the money of this run.
        auto* levels = s.CreateObject("LevelManager")->AddComponent<LevelManager>();
        levels->CurrentLevel = assets.CurrentLevel;
        for (Engine::Template* t : assets.Levels.Tutorial) levels->TutorialLevelTemplates.emplace_back(t);
        for (Engine::Template* t : assets.Levels.Regular) levels->LevelTemplates.emplace_back(t);
        for (Engine::Template* t : assets.Levels.Bonus) levels->BonusLevelTemplates.emplace_back(t);
        levels->BonusLevelLoop = assets.Levels.BonusLevelLoop;
        levels->BonusLevelStarted = assets.BonusLevelStarted;
        // The same flag the race assets carry, so code that reads it there sees what the manager
        // works with.
        levels->IsBonusLevelActive = race.IsBonusLevelActive;
        auto* sky = s.CreateObject("Sky")->AddComponent<Vostrel::Scripts::Utilities::SkyboxColorController>();
        sky->CurrentLevelRef = assets.CurrentLevel;
        sky->SkyboxDetails = assets.Levels.Skies;
        s.CreateObject("BalanceManager")->AddComponent<BalanceManager>();
        // Sets the run's money count back to 0, because the asset outlives the scene and would
        // otherwise carry the last run's sum.
        auto* earnedReset = s.CreateObject("EarnedInRaceReset")->AddComponent<ValueSetter>();
        earnedReset->Reference = assets.Crash.EarnedInRace;
        earnedReset->IntValue = 0;
        // The gauge is given this same asset further down, so the option reaches it through the
        // shared value.
        auto* multiplier = s.CreateObject("GaugeMultiplierSetter")->AddComponent<ValueSetter>();
        multiplier->Reference = assets.GaugeSpeedMultiplier;
        multiplier->FloatValue = o.GaugeSpeedMultiplier;

        // The HUD.
        Engine::Screen::SetSize(1242, 2688);
        SceneObject* root = s.CreateObject("Hud");
        root->AddComponent<Engine::UiRoot>();
        // These repeat the screen size set above, and the HUD's corners are computed from them;
        // change both together.
        const float w = 1242.0f;
        const float h = 2688.0f;
        // Centred on the screen: left edge (1242 - 400) / 2 = 421, bottom edge (2688 - 400) / 2 =
        // 1144.
        auto* countText = Place<Engine::TextBlock>(s, root, "CountDownText", (w - COUNT_DOWN_SIZE) * 0.5f,
                                                   (h - COUNT_DOWN_SIZE) * 0.5f, COUNT_DOWN_SIZE, COUNT_DOWN_SIZE);
        countText->SetFontSize(220.0f);
        countText->Object().SetActive(false);
        // Kept on an object of its own, because the text's object starts inactive. The
        // LevelStarted event given to it is the one the start listener below answers.
        auto* writer = s.CreateObject("RaceStart")->AddComponent<Utilities::RaceStartCountDownWriter>();
        writer->CountDownText = countText;
        writer->TargetTime = o.CountDownFrom;
        writer->TextColor = assets.CountColors;
        writer->CountDownClip = assets.Sounds.CountDown;
        writer->LevelStarted = race.LevelStarted;

        SpeedometerLook gaugeLook;
        gaugeLook.Size = GAUGE_SIZE;
        const Speedometer speedometer = BuildSpeedometer(s, root, gaugeLook);
        // The dial is not made through Place, so it needs the same bottom-left alignment before
        // its corner is set.
        speedometer.Dial->SetAlignment({Engine::HorizontalAlignment::Left, Engine::VerticalAlignment::Bottom});
        speedometer.Dial->SetPosition(Length3::Fixed(w - GAUGE_SIZE - GAUGE_MARGIN, GAUGE_MARGIN));
        CarSystem::CarGaugeUI* gauge = speedometer.Gauge;
        gauge->Player = race.Car;
        gauge->LerpingSpeed = o.GaugeNeedleSpeed;
        gauge->CarGaugeSpeedMultiplier = assets.GaugeSpeedMultiplier;

        // Top left corner: the bottom edge is 2688 - 120 - 40 = 2528, which leaves 40 above the
        // text.
        auto* earnedText = Place<Engine::TextBlock>(s, root, "EarnedInRace", GAUGE_MARGIN, h - EARNINGS_HEIGHT - GAUGE_MARGIN,
                                                    EARNINGS_WIDTH, EARNINGS_HEIGHT);
        earnedText->SetFontSize(72.0f);
        auto* earnings = earnedText->Object().AddComponent<RaceEarningsText>();
        earnings->Text = earnedText;

        SceneObject* tutorialObject = s.CreateObject("RaceTutorial", root);
        auto* tutorial = tutorialObject->AddComponent<Tutorial::RaceSceneTutorial>();
        tutorial->IsTutorialActive = assets.IsTutorialActive;
        auto* hint = Place<Engine::TextBlock>(s, tutorialObject, "SwipeHint", (w - HINT_WIDTH) * 0.5f, HINT_Y, HINT_WIDTH,
                                              HINT_HEIGHT, "Swipe left and right to steer");
        hint->SetFontSize(64.0f);
        // The hint lies where the player swipes, so it must let the pointer through to the
        // steering.
        hint->SetBlocksPointer(false);
        SceneObject* hintObject = &hint->Object();

        // Starts right above the countdown: its bottom edge is 1344 + 200 = 1544, the countdown's
        // top, and it reaches up to 2144.
        auto* badgeArea = Place<Engine::ImageBlock>(s, root, "QteArea", (w - BADGE_AREA_WIDTH) * 0.5f,
                                                    h * 0.5f + COUNT_DOWN_SIZE * 0.5f, BADGE_AREA_WIDTH, BADGE_AREA_HEIGHT);
        // Only the badges should take taps. The area itself is fully transparent and lets the
        // pointer pass, otherwise it would swallow swipes unseen.
        badgeArea->SetBlocksPointer(false);
        badgeArea->SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
        auto* badges = badgeArea->Object().AddComponent<QuickTimeEvents::QteBadgeSpawner>();
        badges->BadgeTemplate = assets.Badge;

        // Sounds.
        AudioPlayer* crashSound = SoundPlayer(s, "CrashSound", assets.Sounds.Crash, 0.6f);
        AudioPlayer* pickupSound = SoundPlayer(s, "PickupSound", assets.Sounds.Pickup, 0.5f);

        auto* loader = s.CreateObject("BackToGarage")->AddComponent<Vostrel::Scripts::Utilities::SceneLoader>();
        loader->SceneIndex = o.GarageSceneIndex;

        // The start of the run (the car, steering and pose are switched on by their own listeners).
        auto* started = Listen(s, "RunStartsOnLevelStarted", race.LevelStarted);
        started->Response.Add(levels, &LevelManager::LevelStartedEvent);
        started->Response.Add(exhaust, &CarFX::ExhaustParticleSetter::SetActivity, true);
        started->Response.Add(exhaust, &CarFX::ExhaustParticleSetter::SetRateOverTime, o.ExhaustRate);
        // Captured by value along with the record, so the response stays valid after the builder
        // returns. The handle is tested before use; the record is not, so assets.Record must be
        // set.
        const Engine::Handle<IntRef> level = assets.CurrentLevel;
        const std::shared_ptr<RaceRecord> record = assets.Record;
        started->Response.AddStatic(
            [record, level] {
                ++record->Started;
                // Stored at the start and reused by the end entry, which therefore names the level
                // the run began on even if CurrentLevel moves on when the level is completed.
                record->Level = level ? level->Value() : 0;
            },
            "Record race start");

        // What the level's pieces raise.
        auto* gateHit = Listen(s, "AnswerGateHit", assets.Crash.GateHit);
        gateHit->Response.Add(tilt, &CarFX::CarHitTheObstacleFX::OnHit);
        gateHit->Response.Add(car, &CarController::OnHitObstacle);
        gateHit->Response.Add(nosCamera, &CameraFX::NosCameraSetter::OnHitObstacle);
        gateHit->Response.Add(crashSound, PLAY);
        // Walls and obstacles share their answers, with one listener for each event, named after
        // it.
        for (GameEvent* event : {assets.Crash.WallHit, assets.Crash.ObstacleHit}) {
            auto* hit = Listen(s, "Answer" + event->Name(), event);
            hit->Response.Add(car, &CarController::OnHitObstacle);
            hit->Response.Add(tilt, &CarFX::CarHitTheObstacleFX::OnHit);
            hit->Response.Add(gameCamera, &CameraFX::GameCameraSetter::OnHitWall);
            hit->Response.Add(nosCamera, &CameraFX::NosCameraSetter::OnHitObstacle);
            hit->Response.Add(crashSound, PLAY);
            // Only a burst wall offers a quick-time badge; the bumper at the road's end raises
            // ObstacleHit and gets none.
            if (event == assets.Crash.WallHit) hit->Response.Add(badges, &QuickTimeEvents::QteBadgeSpawner::Spawn);
        }
        auto* nitro = Listen(s, "NitroOnPickup", assets.Crash.NosCollected);
        nitro->Response.Add(car, &CarController::OnNosCollected);
        nitro->Response.Add(pickupSound, PLAY);
        Listen(s, "SoundOnMoneyPickup", assets.Crash.MoneyCollected)->Response.Add(pickupSound, PLAY);

        // The end of the run: report, finish the race tutorial, record, and back to the garage.
        const Engine::Handle<RaceEarningsText> earned = earnings;
        // A run ends in one of two ways: LevelCompleted counts as a win, CarStopped as a failure.
        // Both get the same clean-up and record, and differ in the manager's call and the
        // Completed flag.
        for (const bool completed : {true, false}) {
            GameEvent* event = completed ? race.LevelCompleted : race.CarStopped;
            auto* end = Listen(s, "RunEndsOn" + event->Name(), event);
            if (completed) {
                end->Response.Add(levels, &LevelManager::LevelCompletedEvent);
            } else {
                end->Response.Add(levels, &LevelManager::LevelFailedEvent);
            }
            end->Response.Add(tutorial, &Tutorial::RaceSceneTutorial::CompleteTutorial);
            end->Response.Add<SceneObject>(hintObject, [](SceneObject& o) { o.SetActive(false); }, "Hide swipe hint");
            end->Response.Add(exhaust, &CarFX::ExhaustParticleSetter::SetActivity, false);
            end->Response.AddStatic(
                [record, earned, completed] {
                    RaceRecord::End e;
                    e.Completed = completed;
                    e.Level = record->Level;
                    e.Earned = earned ? earned->Earned() : 0;
                    e.Balance = BalanceManager::CurrentBalance();
                    record->Ends.push_back(e);
                },
                "Record race end");
            // A second listener on the same event, because the delay belongs to the listener: the
            // record and clean-up happen at once, while loading the garage waits
            // BackToGarageDelay.
            auto* back = Listen(s, "GarageAfter" + event->Name(), event);
            back->UseDelay = true;
            back->FloatDelay = o.BackToGarageDelay;
            back->Response.Add(loader, &Vostrel::Scripts::Utilities::SceneLoader::LoadScene);
        }
    };
}

// Takes the balance of the first frame as the zero point, so money owned before the race is not
// counted. Show is called here because OnFrame redraws only on a change, and a run that has earned
// nothing would leave the text unset.
void RaceEarningsText::OnFirstFrame() {
    _startBalance = BalanceManager::CurrentBalance();
    _started = true;
    _earned = 0;
    Show();
}

void RaceEarningsText::OnFrame() {
    // Without a stored start balance the difference would mean nothing.
    if (!_started) return;
    const long long now = BalanceManager::CurrentBalance();
    // Starting from 500, a balance of 620 gives 120, and one of 450 gives -50, which is clamped to
    // 0. The upper bound is the largest int, so the cast from long long cannot overflow.
    const int earned = static_cast<int>(std::clamp(now - _startBalance, 0LL, 2147483647LL));
    if (earned != _earned) {
        _earned = earned;
        Show();
    }
}

// Does nothing when the text block is gone or was never assigned.
void RaceEarningsText::Show() {
    if (Engine::TextBlock* text = Text.Get()) {
        text->SetText("+" + Vostrel::Scripts::Utilities::MoneyFormat::DefaultWithoutIcon(_earned));
    }
}

// Takes a snapshot of the running race, so call it once the scene is built and again after another
// scene has loaded. The texts are reached through the countdown writer and the gauge and stay null
// when those are not found.
RaceRun FindRaceRun(Engine::Application& app) {
    RaceRun r;
    r.Crash = FindRaceCrash(app);
    r.Steering = FindRaceSteering(app);
    r.Effects = FindRaceEffects(app);
    r.Levels = app.FindFirst<LevelManager>();
    r.CountDown = app.FindFirst<Utilities::RaceStartCountDownWriter>();
    r.CountDownText = r.CountDown ? r.CountDown->CountDownText.Get() : nullptr;
    r.Gauge = app.FindFirst<CarSystem::CarGaugeUI>();
    r.SpeedText = r.Gauge ? r.Gauge->SpeedTextMesh.Get() : nullptr;
    r.Earnings = app.FindFirst<RaceEarningsText>();
    r.Tutorial = app.FindFirst<Tutorial::RaceSceneTutorial>();
    // The hint has no component of its own to search for, so it is found by name, and only in the
    // active scene; a rename in the builder has to be repeated here.
    if (Engine::Scene* scene = app.ActiveScene()) r.SwipeHint = scene->FindObject("SwipeHint");
    r.Badges = app.FindFirst<QuickTimeEvents::QteBadgeSpawner>();
    return r;
}

}  // namespace Scenes
