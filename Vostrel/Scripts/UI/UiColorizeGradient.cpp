/*
 * Shades a palette colour, replaces its alpha and sets it as the gradient colour of the image
 * block on the same object.
 */
#include "Vostrel/Scripts/UI/UiColorizeGradient.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/Extensions/ColorExtensions.h"

namespace Vostrel::Scripts::UI {

void UiColorizeGradient::OnCreate() { _gradientBlock = Object().GetComponent<Engine::ImageBlock>(); }

void UiColorizeGradient::ApplyColors() {
    // Looks the block up again while the handle is empty, for instance when ApplyColors runs
    // before OnCreate.
    if (!_gradientBlock.Get()) _gradientBlock = Object().GetComponent<Engine::ImageBlock>();
    Engine::ImageBlock* block = _gradientBlock.Get();
    if (!block) {
        Engine::Log::Error("UiColorizeGradient needs a 2-D UI block on its object", this);
        return;
    }
    Engine::Color c = Extensions::ColorExtensions::GetShadedColor(UiColor, Shade);
    c.a = Alpha;
    block->SetGradientColor(c);
}

}  // namespace Vostrel::Scripts::UI
