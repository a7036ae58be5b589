#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/ImageBlock.h"
#include "Vostrel/Scripts/Utilities/VostrelColors.h"

namespace Vostrel::Scripts::UI {

// Paints the radial gradient of the 2-D UI block on its object with a shaded
// palette colour at its own alpha. It paints only when asked (by a colour
// group or scene data).
class UiColorizeGradient : public Engine::Component {
public:
    Engine::Color UiColor = Utilities::VostrelColors::Blue();
    bool IgnoreGroup = false;
    float Shade = -2;
    // The gradient colour's alpha (the editor offers 0 to 1).
    float Alpha = 1;

    // Sets the gradient's colour to the RGB of the shaded UiColor with alpha
    // Alpha; centre, radius, rotation and switch stay. Without a 2-D UI block
    // on the object the error "UiColorizeGradient needs a 2-D UI block on its
    // object" is logged and nothing changes.
    void ApplyColors();

protected:
    void OnCreate() override;

private:
    Engine::Handle<Engine::ImageBlock> _gradientBlock;
};

}  // namespace Vostrel::Scripts::UI
