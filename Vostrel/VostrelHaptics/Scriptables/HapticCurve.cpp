/*
 * Hands the asset itself to the facade, which drops the request while switched off.
 */
#include "Vostrel/VostrelHaptics/Scriptables/HapticCurve.h"

#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace VostrelHaptics::Scriptables {

void HapticCurve::Trigger() { Scripts::Haptics::PlayCurve(this); }

}  // namespace VostrelHaptics::Scriptables
