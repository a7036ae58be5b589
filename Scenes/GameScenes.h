#pragma once
// The game's scenes, registered under their build indices:
//   0 "Loading"  waits for the analytics service, then loads the first game
//                scene by the saved race-tutorial flag (the race while the
//                race tutorial is not complete, the garage once it is);
//   1 "Garage"   the merge table, the buy and race buttons, the car with its
//                three slots, and the merge tutorial on a first visit;
//   2 "Race"     a stand-in until the race is built: it says so and goes
//                back to the garage after RACE_STANDIN_SECONDS of real time.
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Math/Vector2.h"
#include "Scenes/GarageScene.h"

namespace Scenes {

inline constexpr int LOADING_SCENE = 0;
inline constexpr int GARAGE_SCENE = 1;
inline constexpr int RACE_SCENE = 2;
inline constexpr float RACE_STANDIN_SECONDS = 1.5f;
inline constexpr const char* RACE_STANDIN_TEXT = "The race is not built yet. Back to the garage...";

// What happened in the garage, counted by the garage's own response lists.
struct PlayCounters {
    int Purchases = 0;
    int Merges = 0;
    int SlotDrops = 0;
};

// The assets of this application run and the counters of the garage.
struct GameScenes {
    GarageAssets Garage;
    std::shared_ptr<PlayCounters> Counters = std::make_shared<PlayCounters>();
    Vostrel::Scripts::ReferenceValue::BoolRef* IsSoundOn = nullptr;
    Vostrel::Scripts::ReferenceValue::BoolRef* IsHapticsOn = nullptr;
};

// The garage the game ships: five levels, the tutorial and the displayed car.
GarageOptions GameGarageOptions();

// Makes the assets and registers scenes 0, 1 and 2. Call after every
// application start, before the first scene load.
GameScenes RegisterGameScenes(Engine::Application& app);

// The screen centres of the garage's buttons (screen pixels, origin bottom left).
Engine::Vector2 BuyButtonCentre();
Engine::Vector2 RaceButtonCentre();
Engine::Vector2 SoundSwitchCentre();
Engine::Vector2 HapticsSwitchCentre();

// Turns the running game's state into lines of what changed since the last
// call: scene loads, purchases, merges, parts new on the table (with the
// screen point of where they come to rest), slot levels and the balance.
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
    std::vector<const void*> _parts;
};

}  // namespace Scenes
