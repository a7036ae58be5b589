/*
 * Converts between screen pixels, reference pixels and the viewport for one root, and reports to
 * UiSystem when the root becomes active or inactive. The layout takes its starting scale and frame
 * from ScaleFactor and ReferenceRect, which read the screen size afresh on each call.
 */
#include "Engine/UI/UiRoot.h"

#include <cmath>

#include "Engine/Core/SceneObject.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/UiSystem.h"

namespace Engine {

Camera* UiRoot::UiCamera() const {
    if (Engine::Camera* own = Camera.Get()) return own;
    Engine::Camera* main = Engine::Camera::Main();
    return main ? main->UiCamera() : nullptr;
}

// With a reference height of 2688, a screen 1344 pixels high gives 0.5, and ReferenceRect turns a
// width of 750 into 1500.
float UiRoot::ScaleFactor() const {
    const float height = static_cast<float>(Screen::Height());
    // The negated comparison also catches NaN.
    if (!(ReferenceHeight > 0) || !std::isfinite(ReferenceHeight)) return height > 0 ? 1.0f : 0.0f;
    return height / ReferenceHeight;
}

UiRect UiRoot::ReferenceRect() const {
    const float k = ScaleFactor();
    // A screen without height has factor 0; the empty rectangle avoids dividing by it.
    if (!(k > 0)) return {};
    return {0, 0, static_cast<float>(Screen::Width()) / k, static_cast<float>(Screen::Height()) / k};
}

Vector2 UiRoot::ScreenToViewport(Vector2 screenPoint) const {
    if (Engine::Camera* camera = UiCamera()) {
        const Vector3 v = camera->ScreenToViewportPoint({screenPoint.x, screenPoint.y, 0});
        return {v.x, v.y};
    }
    const float w = static_cast<float>(Screen::Width());
    const float h = static_cast<float>(Screen::Height());
    if (!(w > 0) || !(h > 0)) return {};
    return {screenPoint.x / w, screenPoint.y / h};
}

UiRoot* UiRoot::Of(const SceneObject& object) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        if (auto* root = t->Object().GetComponent<UiRoot>()) return root;
    }
    return nullptr;
}

void UiRoot::OnCreate() { UiSystem::EnsureInstalled(); }

UiRoot::UiRoot() {
    static std::uint64_t made = 0;
    _creationNumber = ++made;
}

void UiRoot::OnEnable() { UiSystem::RootActive(*this, true); }

void UiRoot::OnDisable() { UiSystem::RootActive(*this, false); }

}  // namespace Engine
