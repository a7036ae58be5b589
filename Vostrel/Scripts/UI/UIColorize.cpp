/*
 * Shades a colour and sets it on ColorImage or, failing that, on the object's own UI block, looked
 * up anew for each call.
 */
#include "Vostrel/Scripts/UI/UIColorize.h"

#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/Extensions/ColorExtensions.h"

namespace Vostrel::Scripts::UI {

void UIColorize::ApplyColor() {
    Engine::UiBlock* block = ColorImage.Get();
    if (!block) block = Object().GetComponent<Engine::UiBlock>();
    if (!block) return;
    Engine::Color c = Extensions::ColorExtensions::GetShadedColor(UiColor, Shade);
    // Replaces the alpha that shading returns, so a translucent UiColor still paints opaque.
    c.a = 1.0f;
    block->SetColor(c);
}

void UIColorize::ApplyAuthoringDefaults() {
    if (!ColorImage.Get()) ColorImage = Object().GetComponent<Engine::UiBlock>();
}

void UIColorize::OnEnable() { ApplyColor(); }

}  // namespace Vostrel::Scripts::UI
