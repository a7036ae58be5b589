/*
 * Forwards the asset's values to the shared facade, so Stop ends the current continuous vibration
 * whichever caller started it.
 */
#include "Vostrel/VostrelHaptics/Scriptables/HapticContinuous.h"

#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace VostrelHaptics::Scriptables {

void HapticContinuous::Trigger() { Scripts::Haptics::PlayContinuous(Intensity, Sharpness); }

void HapticContinuous::Stop() { Scripts::Haptics::StopContinuous(); }

}  // namespace VostrelHaptics::Scriptables
