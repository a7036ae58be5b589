#pragma once
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Camera.h"

namespace Utilities {

// Visibility in a camera's view.
class CameraHelper {
public:
    // Distance of GetRandomPointOutCamera's points from their target.
    static constexpr float OUT_OF_VIEW_DISTANCE = 25.0f;
    // Draws GetRandomPointOutCamera makes before it gives up.
    static constexpr int MAX_OUT_OF_VIEW_DRAWS = 100;

    // True when a 1 x 1 x 1 box centred on `position` lies inside or crosses
    // the camera's view; also true without a camera.
    static bool IsRenderingInCamera(const Engine::Camera* camera, Engine::Vector3 position);

    // A point on the ground plane (y = 0) OUT_OF_VIEW_DISTANCE units from the
    // target in a random direction, outside the camera's view. After
    // MAX_OUT_OF_VIEW_DRAWS visible candidates it logs the warning
    // "No point out of the camera's view was found" and returns the last one.
    static Engine::Vector3 GetRandomPointOutCamera(const Engine::Camera* worldCamera, const Engine::Transform& target);
};

}  // namespace Utilities
