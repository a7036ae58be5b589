#pragma once
// The game's race scene (build index 2): the car the garage built, driven
// through the level that the level manager places, with its HUD, effects,
// sounds and the way back to the garage.
//
// What it holds:
// - the race car of RaceTrack.h with the steering and pose of RaceSteering.h,
//   its stats from the garage's own CarStatsSo and part library (the race
//   car's stats are the garage's power bars) and its display from the
//   garage's car meshes; the car's contact component and the main camera of
//   RaceCrash.h; no road, walls or lane walls of its own: the level brings
//   them (RaceLevels.h);
// - a LevelManager fed with the level templates, and the sky of the level;
// - the car's and the camera's effects of RaceEffects.h on the real car;
// - the HUD: the count-down ("3", "2", "1", "GO!"; the level starts at
//   "GO!"), the speedometer, the money earned in this race, the race
//   tutorial's swipe hint (first run only) and the quick-time badge area;
// - a BalanceManager, so the money earned is saved when the race is left.
//
// The run, as scene data wires it:
//   LevelStarted   car, steering and pose on; exhaust on; level started report
//   GateHit        tilt, speed-up pause, crash sound, nitro camera's hit framing
//   WallHit        as a gate, plus the camera's wall framing and a quick-time badge
//   ObstacleHit    as a wall, without the badge
//   NosCollected   the car's nitro, pick-up sound
//   MoneyCollected pick-up sound
//   FinishReached  nothing of its own: the finish line writes IsLevelWin, and
//                  the run ends when the car comes to a stop past it
//   LevelCompleted car stopped, level completed report (advances and saves the
//                  level), race tutorial complete, exhaust off, and after
//                  BackToGarageDelay real seconds the garage
//   CarStopped     car stopped, level failed report, race tutorial complete
//                  (a new player must reach the garage), exhaust off, garage
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Template.h"
#include "Engine/Math/Gradient.h"
#include "Engine/UI/TextBlock.h"
#include "Scenes/GarageScene.h"
#include "Scenes/RaceCrash.h"
#include "Scenes/RaceEffects.h"
#include "Scenes/RaceLevels.h"
#include "Scripts/CarSystem/CarGaugeUI.h"
#include "Scripts/QuickTimeEvents/QteBadgeSpawner.h"
#include "Scripts/Tutorial/RaceSceneTutorial.h"
#include "Scripts/Utilities/RaceStartCountDownWriter.h"
#include "Vostrel/Scripts/Manager/LevelManager.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/Utilities/SceneLoader.h"

namespace Scenes {

// Makes the level templates of a race (MakeRaceLevels for the game).
using RaceLevelsMaker = std::function<RaceLevels(Engine::Application&, const RaceCrashAssets&)>;

struct RaceSceneOptions {
    // The car, its contacts and the camera. The scene's own road, barrier,
    // walls and lane walls are off, and the camera is driven by the follow rig.
    RaceCrashOptions Crash = DefaultCrash();
    RaceEffectsOptions Effects = DefaultEffects();
    RaceLevelsMaker Levels = MakeRaceLevels;
    int CountDownFrom = 3;
    // Displayed speed per unit of car speed.
    float GaugeSpeedMultiplier = 2.0f;
    float GaugeNeedleSpeed = 200.0f;
    // Real seconds from the end of the run to the garage.
    float BackToGarageDelay = 2.0f;
    int GarageSceneIndex = 1;
    float BadgeDuration = 1.5f;
    int ExhaustRate = 30;

    static RaceCrashOptions DefaultCrash();
    static RaceEffectsOptions DefaultEffects();
};

// The race's sounds, one named clip each.
struct RaceSounds {
    Engine::AudioClip* CountDown = nullptr;
    Engine::AudioClip* Crash = nullptr;
    Engine::AudioClip* Pickup = nullptr;
};

// What the runs of this application did, for the play log.
struct RaceRecord {
    struct End {
        bool Completed = false;
        int Level = 0;
        int Earned = 0;
        int Balance = 0;
    };
    int Started = 0;
    // The level number of the run under way (read at "GO!").
    int Level = 0;
    std::vector<End> Ends;
};

// The assets of one application run; make them again after every application start.
struct RaceSceneAssets {
    RaceSceneOptions Options;
    RaceCrashAssets Crash;
    RaceEffectsAssets Effects;
    RaceLevels Levels;
    RaceSounds Sounds;
    Vostrel::Scripts::ReferenceValue::IntRef* CurrentLevel = nullptr;
    Vostrel::Scripts::ScriptableEvent::GameEvent* BonusLevelStarted = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsTutorialActive = nullptr;
    Vostrel::Scripts::ReferenceValue::FloatRef* GaugeSpeedMultiplier = nullptr;
    Engine::Template* Badge = nullptr;
    Engine::Gradient CountColors;
    std::shared_ptr<RaceRecord> Record = std::make_shared<RaceRecord>();
};

// The race takes its car stats, part library and car meshes from the garage's
// assets (made first, in the same application run).
RaceSceneAssets MakeRaceSceneAssets(Engine::Application& app, const GarageAssets& garage,
                                    const RaceSceneOptions& options = {});
Engine::SceneBuilder RaceScene(const RaceSceneAssets& assets);

// Shows the money earned since the race's first frame ("+25") and keeps the count.
class RaceEarningsText : public Engine::Component {
public:
    Engine::Handle<Engine::TextBlock> Text;
    int Earned() const { return _started ? _earned : 0; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Show();
    bool _started = false;
    long long _startBalance = 0;
    int _earned = 0;
};

// The components of a loaded race scene.
struct RaceRun {
    RaceCrash Crash;
    RaceSteering Steering;
    RaceEffects Effects;
    Vostrel::Scripts::Manager::LevelManager* Levels = nullptr;
    Utilities::RaceStartCountDownWriter* CountDown = nullptr;
    Engine::TextBlock* CountDownText = nullptr;
    CarSystem::CarGaugeUI* Gauge = nullptr;
    Engine::TextBlock* SpeedText = nullptr;
    RaceEarningsText* Earnings = nullptr;
    Tutorial::RaceSceneTutorial* Tutorial = nullptr;
    Engine::SceneObject* SwipeHint = nullptr;
    QuickTimeEvents::QteBadgeSpawner* Badges = nullptr;
};

RaceRun FindRaceRun(Engine::Application& app);

}  // namespace Scenes
