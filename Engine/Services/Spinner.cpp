/*
 * Rotates the object by its speed times the frame's game time, skipping steps that are zero or not
 * finite, which would spoil the rotation.
 */
#include "Engine/Services/Spinner.h"

#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace Engine {

void Spinner::OnFrame() {
    Vector3 step = DegreesPerSecond * Time::Delta();
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z)) return;
    if (step == Vector3{}) return;
    GetTransform().Rotate(step, WorldSpace);
}

}  // namespace Engine
