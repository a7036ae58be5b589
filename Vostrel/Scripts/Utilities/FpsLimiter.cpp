/*
 * Hands the configured rate to the engine once; later TargetFps changes are not passed on.
 */
#include "Vostrel/Scripts/Utilities/FpsLimiter.h"

#include "Engine/Core/Time.h"

namespace Vostrel::Scripts::Utilities {

void FpsLimiter::OnCreate() { Engine::Time::SetTargetFrameRate(TargetFps); }

}  // namespace Vostrel::Scripts::Utilities
