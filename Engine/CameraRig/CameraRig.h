#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

class VirtualCamera;

// The virtual cameras of the running application. The live one, the active
// camera with the highest Priority (on a tie the one enabled last), drives the
// main camera at the end of its after-frame handler.
class CameraRig {
public:
    // The live virtual camera, or nullptr when no virtual camera is active.
    static VirtualCamera* Live();
    // The active virtual cameras, in the order they were enabled.
    static std::vector<VirtualCamera*> Cameras();

private:
    friend class VirtualCamera;
    // Returns the activation stamp of the camera.
    static std::uint64_t Register(VirtualCamera* camera);
    static void Unregister(VirtualCamera* camera);
};

}  // namespace Engine
