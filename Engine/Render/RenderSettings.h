#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Color.h"
#include "Engine/Render/Material.h"

namespace Engine {

// How the world around the scene is drawn: the sky (a material whose colour
// properties the sky shader reads) and the fog. One set per application; it
// starts with no sky material, fog off and a grey fog colour, and stays as set
// across scene loads.
class RenderSettings {
public:
    static Material* SkyboxMaterial();
    static void SetSkyboxMaterial(Material* material);
    static Color FogColor();
    static void SetFogColor(Color c);
    static bool Fog();
    static void SetFog(bool on);
    static float FogDensity();
    static void SetFogDensity(float density);
    static Color AmbientLight();
    static void SetAmbientLight(Color c);

    struct State {
        Handle<Material> Sky;
        Color FogColor{0.5f, 0.5f, 0.5f, 1.0f};
        bool Fog = false;
        float FogDensity = 0.01f;
        Color AmbientLight{0.2f, 0.2f, 0.2f, 1.0f};
    };
    static State& Current();
};

}  // namespace Engine
