#pragma once
#include "Engine/Core/Component.h"

namespace Engine {

// The scene's input event system. A scene is meant to hold exactly one (the
// event-system guard removes extra ones). Pointer routing to the UI itself is
// done by UiSystem for the whole application, so this component only marks
// the object that carries it.
class EventSystem : public Component {
public:
    EventSystem() = default;
    ~EventSystem() override = default;
};

}  // namespace Engine
