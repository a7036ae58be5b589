/*
 * Resolves the shader property ids on demand and derives a fog colour from the sky material,
 * trying its middle colour before a blend of top and bottom.
 */
#include "Vostrel/Scripts/Utilities/SkyboxDetail.h"

namespace Vostrel::Scripts::Utilities {

int SkyboxDetail::TopColor() {
    // A local static is set on the first call only, so later calls skip the lookup by name.
    static const int id = Engine::Material::PropertyId(TOP_COLOR);
    return id;
}

int SkyboxDetail::BottomColor() {
    static const int id = Engine::Material::PropertyId(BOTTOM_COLOR);
    return id;
}

int SkyboxDetail::MiddleColor() {
    static const int id = Engine::Material::PropertyId(MIDDLE_COLOR);
    return id;
}

void SkyboxDetail::AutoFogColor() {
    const Engine::Material* sky = SkyboxMaterial.Get();
    if (!sky) return;
    if (sky->HasColor(MiddleColor())) {
        FogColor = sky->GetColor(MiddleColor());
        return;
    }
    if (sky->HasColor(TopColor()) && sky->HasColor(BottomColor())) {
        const Engine::Color top = sky->GetColor(TopColor());
        const Engine::Color bottom = sky->GetColor(BottomColor());
        constexpr float t = 0.45f;
        // Each channel is blended alone: top 0.2 and bottom 0.6 give 0.2 + 0.4 * 0.45 = 0.38.
        FogColor = Engine::Color(top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                                 top.b + (bottom.b - top.b) * t, 1.0f);
    }
}

}  // namespace Vostrel::Scripts::Utilities
