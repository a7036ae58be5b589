#pragma once
// The crash race come from the game's scene data (Scenes/RaceCrash.h).
#include "Scenes/RaceCrash.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
