#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Vector2.h"
#include "Engine/UI/ScreenImage.h"
#include "Vostrel/Scripts/Utilities/VostrelSingleton.h"

namespace Vostrel::Scripts::Utilities {

// The scene's full-screen overlay: a colour flash and a fade through a colour
// on one screen image. Its object is also where flying icons hang.
//
// The image blocks input only from the start of a fade until that fade ends.
// A flash that cuts a fade short (or follows a flash that did) takes over the
// fade's last duty: when the flash ends, input blocking goes off, so touches
// are never kept from the game by an overlay that shows nothing.
class ScreenEffects : public VostrelSingleton<ScreenEffects> {
public:
    static constexpr const char* NO_IMAGE_ERROR = "ScreenEffects has no screen effect image";

    Engine::Handle<Engine::ScreenImage> ScreenEffectImage;

    // From (color.rgb, maxAlpha) to transparent black over duration seconds
    // (game time, default ease). Kills the image's running tweens first.
    void Flash(Engine::Color color, float maxAlpha, float duration);
    // Blocks input, then from transparent black to color and back over
    // duration seconds (two back-and-forth loops of half of it), then unblocks.
    void Fade(Engine::Color color, float duration);

    // The overlay's rectangle size in reference pixels: the rectangle element
    // on this object, else the image's; (0, 0) when neither is laid out.
    Engine::Vector2 OverlaySize() const;

protected:
    void OnFirstFrame() override;
};

}  // namespace Vostrel::Scripts::Utilities
