#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Loads a scene by build index; scene data calls LoadScene from buttons and
// response lists.
class SceneLoader : public Engine::Component {
public:
    int SceneIndex = 2;

    // Requests the load of SceneIndex in place of every loaded scene (carried
    // out at the end of the frame).
    void LoadScene();
};

}  // namespace Vostrel::Scripts::Utilities
