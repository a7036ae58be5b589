/*
 * Adds one frame's turn to the object's rotation, rebuilding the quaternion only when the step
 * changes.
 */
#include "Engine/Services/Spinner.h"

#include <cmath>

#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"

namespace Engine {

void Spinner::OnFrame() {
    Vector3 step = DegreesPerSecond * Time::Delta();
    // A NaN or infinite step would stay in the rotation, since every frame multiplies onto the
    // last.
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z)) return;
    if (step == Vector3{}) return;
    if (!(step == _lastStep)) {
        _lastStep = step;
        _lastTurn = Quaternion::Euler(step);
    }
    Transform& t = GetTransform();
    if (WorldSpace) {
        // Turn on the left: world axes; on the right, as below: the object's own.
        t.SetRotation(_lastTurn * t.Rotation());
    } else {
        t.SetLocalRotation(t.LocalRotation() * _lastTurn);
    }
}

}  // namespace Engine
