#pragma once
// The tests build the game's own garage scene data (Scenes/GaragePanel.h).
#include "Scenes/GaragePanel.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
