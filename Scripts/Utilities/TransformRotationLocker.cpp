/*
 * Overwrites the whole world rotation, so a turning parent does not carry it along.
 */
#include "Scripts/Utilities/TransformRotationLocker.h"

#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"

namespace Utilities {

void TransformRotationLocker::OnFrame() { GetTransform().SetRotation(Engine::Quaternion::Euler(TargetWorldAngle)); }

}  // namespace Utilities
