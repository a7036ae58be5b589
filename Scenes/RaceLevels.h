#pragma once
// The race's levels: the templates the race scene's level manager places (the
// tutorial level first, then the regular levels in a cycle, with a bonus
// level after every BonusLevelLoop-th level), and their skies.
//
// Every template's root stands at the origin. Its road runs along +z from
// z = -10; the car starts at z = 0 in the lane band |x| <= 4 (the scene's
// car, steering and camera are not part of a level). A level holds its road
// and lane walls, what the car crashes through and picks up, the finish line
// (which writes true to IsLevelWin and raises FinishReached) and, past it,
// the end of the road where the car comes to a stop. Its pieces raise the
// events of RaceCrashAssets (GateHit, WallHit, ObstacleHit, FinishReached)
// for the scene to answer. The pieces are those of Scenes/RacePieces.h.
//
// The tutorial is made for a new player's empty car and pays for the
// garage's first parts (about 1,400 when driven straight down the middle);
// the three regular levels grow longer and harder; the bonus level follows
// every third level after the tutorial and is paved with money.
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Template.h"
#include "Scenes/RaceCrash.h"
#include "Vostrel/Scripts/Utilities/SkyboxDetail.h"

namespace Scenes {

struct RaceLevels {
    std::vector<Engine::Template*> Tutorial;
    std::vector<Engine::Template*> Regular;
    std::vector<Engine::Template*> Bonus;
    int BonusLevelLoop = 0;
    // Cycled by the level number (level 1 takes the first). There are as
    // many as regular levels, so each regular level keeps its own sky in
    // every cycle; the tutorial shares the third regular level's.
    std::vector<Vostrel::Scripts::Utilities::SkyboxDetail> Skies;
};

// Makes the level templates and skies; call after every application start.
RaceLevels MakeRaceLevels(Engine::Application& app, const RaceCrashAssets& assets);

}  // namespace Scenes
