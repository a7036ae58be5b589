/*
 * Tests whether a position is in a camera's view and looks for a random point around a target that
 * is not. The search tries candidates at a fixed horizontal distance and returns the first one the
 * test rejects.
 */
#include "Vostrel/Scripts/Utilities/CameraHelper.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Math/Bounds.h"
#include "Engine/Math/Vector2.h"

namespace Utilities {
namespace {

// A random point inside the unit sphere (by rejection; the origin in the
// practically impossible case that every try falls outside).
Engine::Vector3 InsideUnitSphere() {
    // About 52 percent of the cube lies inside the sphere, so a few tries nearly always suffice.
    for (int i = 0; i < 64; ++i) {
        Engine::Vector3 p{Engine::Random::Range(-1.0f, 1.0f), Engine::Random::Range(-1.0f, 1.0f),
                          Engine::Random::Range(-1.0f, 1.0f)};
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
    return Engine::Vector3::Zero();
}

}  // namespace

bool CameraHelper::IsRenderingInCamera(const Engine::Camera* camera, Engine::Vector3 position) {
    // No camera counts as seeing everything, so the search below then finds no point and ends with
    // the warning.
    if (!camera) return true;
    return camera->IsVisible(Engine::Bounds(position, Engine::Vector3::One()));
}

Engine::Vector3 CameraHelper::GetRandomPointOutCamera(const Engine::Camera* worldCamera,
                                                      const Engine::Transform& target) {
    const Engine::Vector3 centre = target.Position();
    Engine::Vector3 candidate = centre;
    for (int draw = 0; draw < MAX_OUT_OF_VIEW_DRAWS; ++draw) {
        const Engine::Vector3 p = InsideUnitSphere();
        float x = p.x;
        float z = p.z;
        // Only the horizontal direction is kept: x = 0.3 and z = 0.4 have length 0.5 and become
        // 0.6 and 0.8.
        const float length = Engine::Vector2{x, z}.Magnitude();
        if (length > 0.00001f) {
            x /= length;
            z /= length;
        } else {
            x = 0.0f;
            z = 0.0f;
        }
        candidate = {centre.x + OUT_OF_VIEW_DISTANCE * x, 0.0f, centre.z + OUT_OF_VIEW_DISTANCE * z};
        if (!IsRenderingInCamera(worldCamera, candidate)) return candidate;
    }
    Engine::Log::Warning("No point out of the camera's view was found");
    return candidate;
}

}  // namespace Utilities
