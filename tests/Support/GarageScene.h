#pragma once
// The tests build the game's own garage scene data (Scenes/GarageScene.h).
#include "Scenes/GarageScene.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
