#pragma once
// The race car's steering and look come from the game's scene data (Scenes/RaceSteering.h).
#include "Scenes/RaceSteering.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
