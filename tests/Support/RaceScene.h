#pragma once
// The race track, car and walls come from the game's scene data (Scenes/RaceTrack.h).
#include "Scenes/RaceTrack.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
