#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"

namespace Vostrel::Scripts::Utilities {

// One sky of the level list: the material drawn as the sky and the fog colour
// that goes with it. A plain record kept in SkyboxColorController's list.
struct SkyboxDetail {
    static constexpr const char* TOP_COLOR = "_TopColor";
    static constexpr const char* BOTTOM_COLOR = "_BottomColor";
    static constexpr const char* MIDDLE_COLOR = "_MiddleColor";
    // The sky shader's colour properties, resolved once.
    static int TopColor();
    static int BottomColor();
    static int MiddleColor();

    Engine::Handle<Engine::Material> SkyboxMaterial;
    Engine::Color FogColor;

    // Authoring aid: the fog colour taken from the sky material. Its middle
    // colour when it has one (alpha included); else, with a top and a bottom
    // colour, the colour 45 % of the way from top to bottom (alpha 1); else
    // (or without a material) the fog colour stays as it is.
    void AutoFogColor();
};

}  // namespace Vostrel::Scripts::Utilities
