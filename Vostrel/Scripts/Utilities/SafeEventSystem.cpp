/*
 * Walks the event systems found at creation and gives up its own object at the first live rival.
 */
#include "Vostrel/Scripts/Utilities/SafeEventSystem.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/EventSystem.h"

namespace Vostrel::Scripts::Utilities {

void SafeEventSystem::OnCreate() {
    Engine::Application& app = Engine::Application::Current();
    const Engine::EventSystem* own = Object().GetComponent<Engine::EventSystem>();
    for (const Engine::EventSystem* other : app.FindAll<Engine::EventSystem>()) {
        // When this object has no event system, own is null and any live one found counts as a
        // rival.
        if (other == own || other->PendingDestroy()) continue;
        app.Destroy(&Object());
        return;
    }
}

}  // namespace Vostrel::Scripts::Utilities
