/*
 * Passes the component's current preset to the facade, which ignores it while inactive.
 */
#include "Vostrel/VostrelHaptics/Scripts/HapticPresetTrigger.h"

#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace VostrelHaptics::Scripts {

void HapticPresetTrigger::Trigger() { Haptics::Trigger(Preset); }

}  // namespace VostrelHaptics::Scripts
