#pragma once
#include "Vostrel/VostrelHaptics/Scripts/HapticsNullWrapper.h"

namespace VostrelHaptics::Scripts {

// The wrapper for the other phone family: every operation does nothing.
class HapticsIosWrapper : public HapticsNullWrapper {};

}  // namespace VostrelHaptics::Scripts
