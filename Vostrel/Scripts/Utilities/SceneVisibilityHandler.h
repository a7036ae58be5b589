#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Authoring aid that hides its object from picking or from view in the
// authoring tools. The game ignores it: it has no behaviour at run time.
class SceneVisibilityHandler : public Engine::Component {
public:
    bool DisablePicking = true;
    bool HideInScene = false;
};

}  // namespace Vostrel::Scripts::Utilities
