/*
 * Keeps an object almost parallel to the camera's view by copying its rotation; positions play no
 * part.
 */
#include "Vostrel/Scripts/Utilities/LookAtCamera.h"

#include "Engine/Core/Transform.h"
#include "Engine/Math/Quaternion.h"

namespace Vostrel::Scripts::Utilities {

namespace {
const Engine::Quaternion BILLBOARD_TURN = Engine::Quaternion::Euler(0, -1, 0);
}

void LookAtCamera::OnFirstFrame() { _mainCamera = Engine::Camera::Main(); }

void LookAtCamera::OnFrame() {
    const Engine::Camera* camera = _mainCamera.Get();
    if (!camera) return;
    // The order matters: with the factors swapped, the turn would be about the world's vertical
    // axis.
    GetTransform().SetRotation(camera->GetTransform().Rotation() * BILLBOARD_TURN);
}

}  // namespace Vostrel::Scripts::Utilities
