#pragma once
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/Services/FloatingNumberTemplate.h"

namespace Vostrel::Scripts::UI {

// Shows a floating text or number at its own position through the floating
// numbers, placed below itself at scale 1, in Color when CustomColor is set,
// else in the template's colour.
class FloatingTextSpawner : public Engine::Component {
public:
    static constexpr const char* NO_TEMPLATE_ERROR = "FloatingTextSpawner has no text template";

    Engine::Handle<Engine::FloatingNumberTemplate> TextTemplate;
    std::string Message;
    bool CustomColor = false;
    Engine::Color Color = Engine::Color::White();

    void Spawn();                            // shows Message
    void Spawn(float number);                // shows the number
    void Spawn(const std::string& message);  // shows the text

    // The transform of the last text spawned (nullptr once it is gone).
    Engine::Transform* LastText() const { return _lastText.Get(); }

private:
    Engine::Handle<Engine::Transform> _lastText;
};

}  // namespace Vostrel::Scripts::UI
