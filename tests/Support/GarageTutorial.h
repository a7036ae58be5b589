#pragma once
// The tests build the game's own garage scene data (Scenes/GarageTutorial.h).
#include "Scenes/GarageTutorial.h"

namespace TestSupport {
using namespace Scenes;
}  // namespace TestSupport
