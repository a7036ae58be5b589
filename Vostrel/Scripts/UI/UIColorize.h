#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/UI/UiBlock.h"
#include "Vostrel/Scripts/Utilities/VostrelColors.h"

namespace Vostrel::Scripts::UI {

// Paints a UI block with a shaded palette colour (always opaque). Paints when
// enabled and whenever a colour group above it applies its colours.
class UIColorize : public Engine::Component {
public:
    // The block to paint; unset: the UI block on this object.
    Engine::Handle<Engine::UiBlock> ColorImage;
    // Colour groups leave this component alone.
    bool IgnoreGroup = false;
    Engine::Color UiColor = Utilities::VostrelColors::Blue();
    // Shade steps (the editor offers -3 to 3).
    float Shade = 0;

    // Sets the block's colour to the shaded UiColor with alpha 1. Without a
    // block (none set and none on the object) nothing happens.
    void ApplyColor();
    // What adding or resetting the component in the scene editor does: an
    // unset ColorImage takes the UI block on this object.
    void ApplyAuthoringDefaults();

protected:
    void OnEnable() override;
};

}  // namespace Vostrel::Scripts::UI
