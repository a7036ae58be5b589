/*
 * Forwards a scale to TimescaleManager::ChangeTimescale with a fixed transition, so that method's
 * refusal of invalid scales applies here too.
 */
#include "Vostrel/Scripts/TimeSystem/TimeScaleSetter.h"

#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

namespace Vostrel::Scripts::TimeSystem {

void TimeScaleSetter::SetTimeScale(float targetScale) {
    TimescaleManager::ChangeTimescale(targetScale, TRANSITION_SECONDS);
}

}  // namespace Vostrel::Scripts::TimeSystem
