/*
 * Shows floating texts: the other two Spawn overloads hand a string to the string overload, which
 * creates the text through FloatingNumbers and attaches it below this object.
 */
#include "Vostrel/Scripts/UI/FloatingTextSpawner.h"

#include <optional>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Services/FloatingNumber.h"
#include "Engine/Services/FloatingNumbers.h"

namespace Vostrel::Scripts::UI {

void FloatingTextSpawner::Spawn() { Spawn(Message); }

void FloatingTextSpawner::Spawn(float number) { Spawn(Engine::FloatingNumbers::FormatNumber(number)); }

void FloatingTextSpawner::Spawn(const std::string& message) {
    Engine::FloatingNumberTemplate* look = TextTemplate.Get();
    if (!look) {
        Engine::Log::Error(NO_TEMPLATE_ERROR, &Object());
        return;
    }
    const std::optional<Engine::Color> color = CustomColor ? std::optional<Engine::Color>(Color) : std::nullopt;
    Engine::FloatingNumber* text = Engine::FloatingNumbers::Spawn(*look, GetTransform().Position(), message, color);
    // With no text created, _lastText keeps pointing to the earlier one.
    if (!text) return;
    Engine::Transform& t = text->GetTransform();
    t.SetParent(&GetTransform(), true);
    // Set after the parenting, so that the scale is 1 relative to this object whatever local scale
    // the parenting left.
    t.SetLocalScale({1, 1, 1});
    _lastText = &t;
}

}  // namespace Vostrel::Scripts::UI
