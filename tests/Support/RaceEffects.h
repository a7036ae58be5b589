#pragma once
// The race car's and camera's effects come from the game's scene data (Scenes/RaceEffects.h).
#include "Scenes/RaceEffects.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
