#pragma once
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"

namespace Vostrel::Scripts::UI {

class FlyingUiIcon;

// Bursts of flying icons placed on the full-screen overlay (ScreenEffects)
// over a scene object.
class FlyingIcons {
public:
    static constexpr const char* NO_OVERLAY_WARNING = "FlyingIcons: the scene has no ScreenEffects overlay to show icons on";
    static constexpr const char* NO_RECTANGLE_ERROR = "FlyingIcons: the icon template has no rectangle to place";
    static constexpr const char* NO_TEMPLATE_ERROR = "FlyingIcons: no icon template to lend";
    static constexpr const char* NO_SOURCE_ERROR = "FlyingIcons: no source object to place the icons over";

    // Lends a copy of `icon` below the overlay with a burst of `count` icons,
    // anchored over `source`: its viewport point (through the UI camera for a
    // UI source, which is the main camera when nothing is stacked on it; the
    // main camera for a world source) scaled to the overlay's rectangle.
    // Without a main camera nothing is lent; without an overlay a warning is
    // logged and nothing is lent; without a source, an error and nothing.
    // Returns the copy, or nullptr.
    static FlyingUiIcon* Spawn(int count, const Engine::Template& icon, Engine::Transform* source);
};

}  // namespace Vostrel::Scripts::UI
