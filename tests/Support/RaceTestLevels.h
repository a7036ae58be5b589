#pragma once
// Stand-in race levels for the race scene's tests, built to the levels'
// contract (Scenes/RaceLevels.h): a road with lane walls, money and nitro
// pick-ups, gates, a finish line that writes true to IsLevelWin and raises
// FinishReached (optional), and the end of the road where the car stops.
#include <vector>

#include "Engine/Math/Color.h"
#include "Scenes/RaceScene.h"

namespace TestSupport {

struct RaceTestLevel {
    float RoadLength = 200.0f;
    bool WithFinish = true;
    float FinishZ = 90.0f;
    float EndZ = 110.0f;
    // Pick-ups across the whole road.
    std::vector<float> MoneyZ;
    int MoneyProfit = 100;
    std::vector<float> NosZ;
    std::vector<float> GateZ;
    // One sky per fog colour, cycled by the level number.
    std::vector<Engine::Color> SkyFogs;
};

// One regular level (every level number plays it).
Scenes::RaceLevelsMaker RaceTestLevels(RaceTestLevel level = {});

}  // namespace TestSupport
