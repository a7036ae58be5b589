/*
 * While LockYPos is set, replaces only the world y, leaving x and z untouched.
 */
#include "Scripts/Utilities/TransformPositionLocker.h"

#include "Engine/Core/Transform.h"

namespace Utilities {

void TransformPositionLocker::OnFrame() {
    if (!LockYPos) return;
    Engine::Transform& t = GetTransform();
    Engine::Vector3 p = t.Position();
    p.y = TargetYPos;
    t.SetPosition(p);
}

}  // namespace Utilities
