#pragma once
// The tests build the game's own garage scene data (Scenes/GarageCarDisplay.h).
#include "Scenes/GarageCarDisplay.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
