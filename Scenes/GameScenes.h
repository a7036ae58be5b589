#pragma once
// The game's scenes, registered under their build indices:
//   0 "Loading"  waits for the analytics service, then loads the first game
//                scene by the saved race-tutorial flag (the race while the
//                race tutorial is not complete, the garage once it is);
//   1 "Garage"   the merge table, the buy and race buttons, the car with its
//                three slots, and the merge tutorial on a first visit;
//   2 "Race"     the race (RaceScene.h): the car built in the garage drives
//                the level the level manager places, then goes back to the garage.
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Math/Vector2.h"
#include "Scenes/GarageHud.h"
#include "Scenes/GarageScene.h"
#include "Scenes/RaceScene.h"

namespace Scenes {

inline constexpr int LOADING_SCENE = 0;
inline constexpr int GARAGE_SCENE = 1;
inline constexpr int RACE_SCENE = 2;

// What happened in the garage, counted by the garage's own response lists.
struct PlayCounters {
    int Purchases = 0;
    int Merges = 0;
    int SlotDrops = 0;
};

// The assets of this application run and the counters of the garage.
struct GameScenes {
    GarageAssets Garage;
    RaceSceneAssets Race;
    GarageHudAssets Hud;
    std::shared_ptr<PlayCounters> Counters = std::make_shared<PlayCounters>();
    Vostrel::Scripts::ReferenceValue::BoolRef* IsSoundOn = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsHapticsOn = nullptr;
};

// The garage the game ships: five levels, the tutorial and the displayed car.
GarageOptions GameGarageOptions();
// The race the game ships, on the levels of `levels`.
RaceSceneOptions GameRaceOptions(RaceLevelsMaker levels = MakeRaceLevels);

// The car's tuning: the base stats and the stats each part level adds, so an
// empty car and every upgrade make a run (the garage's power bars and the
// race car read the same stats). An empty car (top speed 47, weight 30) drives
// at 9.4 and loses 5 in a crash; a car of level-5 parts (132.5, 75) drives at
// 26.5 and loses 2.
//
// A car held at the road's end publishes one speed-up step from what the
// barrier leaves it: the barrier pushes it back at up to 0.1, and the
// approach starts from the whole speed whatever its direction, so it
// publishes up to 0.1 + target x 0.02 x acceleration (times
// GAME_NOS_SPEED_FACTOR while nitro is on). The run ends only once that is
// below 2: with the target capped at GAME_MAX_CAR_SPEED and the acceleration
// at most 0.8, even the top car publishes at most 1.06, and 1.54 with nitro
// on, clear of 2 by more than 0.4. (At a nitro factor of 2 it would publish
// 2.02 and end only once the push-back had died away.)
inline const CarSystem::CarStat GAME_BASE_STATS{50.0f, 30.0f, 0.6f};
inline const CarSystem::CarStat GAME_STATS_PER_PART_LEVEL{6.0f, 3.0f, 0.0125f};
inline const CarSystem::CarStat GAME_MAX_STATS{135.0f, 75.0f, 0.8f};
constexpr float GAME_MAX_CAR_SPEED = 60.0f;
constexpr float GAME_MIN_CAR_SPEED = 25.0f;
constexpr float GAME_NOS_SPEED_FACTOR = 1.5f;

// Makes the assets and registers scenes 0, 1 and 2. Call after every
// application start, before the first scene load. `levels` makes the race's
// levels (the game's own by default).
GameScenes RegisterGameScenes(Engine::Application& app, RaceLevelsMaker levels = MakeRaceLevels);

// The screen centres of the garage's buttons (screen pixels, origin bottom left).
Engine::Vector2 BuyButtonCentre();
Engine::Vector2 RaceButtonCentre();
Engine::Vector2 SoundSwitchCentre();
Engine::Vector2 HapticsSwitchCentre();

// Turns the running game's state into lines of what changed since the last
// call: scene loads, purchases, merges, parts new on the table (with the
// screen point of where they come to rest), slot levels and the balance in
// the garage; the start of a race ("GO!"), its end (level completed or car
// stopped), the money earned in it and the balance after it.
class PlayLog {
public:
    explicit PlayLog(const GameScenes& scenes) : _scenes(&scenes) {}
    std::vector<std::string> Poll(Engine::Application& app);

private:
    const GameScenes* _scenes;
    std::string _scene;
    PlayCounters _seen;
    std::vector<int> _slots;
    long long _balance = -1;
    std::unordered_set<const void*> _parts;
    int _raceStarts = 0;
    std::size_t _raceEnds = 0;
};

}  // namespace Scenes
