#pragma once
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Utilities {

// Sits on the scene object that carries a scene's event system and keeps the
// loaded scenes from holding two: at creation, when any other active event
// system is found (one that is not already being destroyed), this guard
// requests the destruction of its own scene object. Of several guarded event
// systems loaded together, the one created last therefore stays.
class SafeEventSystem : public Engine::Component {
protected:
    void OnCreate() override;
};

}  // namespace Vostrel::Scripts::Utilities
