/*
 * Lends a pooled icon and places it on the overlay where a source object appears on screen.
 * ViewportOf turns the source's position into a viewport fraction, which Spawn scales by the
 * overlay size. A missing main camera ends the call silently, a missing overlay or source with a
 * log entry, each before an icon is lent.
 */
#include "Vostrel/Scripts/UI/FlyingIcons.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Render/Camera.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiElement.h"
#include "Vostrel/Scripts/UI/FlyingUiIcon.h"
#include "Vostrel/Scripts/Utilities/ScreenEffects.h"

namespace Vostrel::Scripts::UI {

namespace {

// Where `source` appears in the viewport (0..1) of the camera that sees it.
Engine::Vector2 ViewportOf(const Engine::Transform& source, Engine::Camera& main) {
    // A UI element is located by the centre of its screen rectangle through the UI camera, other
    // objects by their world position through the main camera.
    if (const auto* element = source.Object().GetComponent<Engine::UiElement>()) {
        Engine::Camera* ui = main.UiCamera();
        const Engine::Vector2 centre = element->ScreenRect().Center();
        const Engine::Vector3 v = ui->ScreenToViewportPoint({centre.x, centre.y, 0});
        return {v.x, v.y};
    }
    const Engine::Vector3 v = main.WorldToViewportPoint(source.Position());
    return {v.x, v.y};
}

}  // namespace

FlyingUiIcon* FlyingIcons::Spawn(int count, const Engine::Template& icon, Engine::Transform* source) {
    Engine::Camera* main = Engine::Camera::Main();
    if (!main) return nullptr;
    Utilities::ScreenEffects* overlay = Utilities::ScreenEffects::Instance();
    if (!overlay) {
        Engine::Log::Warning(NO_OVERLAY_WARNING);
        return nullptr;
    }
    if (!source) {
        Engine::Log::Error(NO_SOURCE_ERROR);
        return nullptr;
    }
    Engine::Transform& parent = overlay->GetTransform();
    const Engine::Vector2 size = overlay->OverlaySize();
    const Engine::Vector2 viewport = ViewportOf(*source, *main);

    FlyingUiIcon* copy =
        Engine::ObjectPool::Lend<FlyingUiIcon>(icon, parent.Position(), Engine::Quaternion::Identity(), &parent.Object());
    if (!copy) return nullptr;
    copy->SetCount(count);
    if (auto* rect = copy->Object().GetComponent<Engine::RectTransform>()) {
        // A viewport point of (0.5, 0.25) on an overlay of 1000 by 2000 gives the anchored
        // position (500, 500).
        rect->SetAnchoredPosition({size.x * viewport.x, size.y * viewport.y});
    } else {
        // The copy is still returned with its count set, but stays at the overlay's position where
        // it was lent.
        Engine::Log::Error(NO_RECTANGLE_ERROR, &copy->Object());
    }
    return copy;
}

}  // namespace Vostrel::Scripts::UI
