#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

// The scene's input event system: the component that routes pointer input to
// the UI. A scene is meant to hold exactly one. For now it only marks the
// object that carries it; pointer routing moves in here later.
class EventSystem : public Component {
public:
    EventSystem() = default;
    ~EventSystem() override = default;
};

}  // namespace Engine
