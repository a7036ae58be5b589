/*
 * Each getter and setter goes through Current(), so they all work on the one State that AppStatic
 * holds for the application.
 */
#include "Engine/Render/RenderSettings.h"

#include "Engine/Core/AppStatic.h"

namespace Engine {

RenderSettings::State& RenderSettings::Current() { return AppStatic<State>(); }

// Sky is a Handle, so this gives nullptr when no material is set or the one set is gone.
Material* RenderSettings::SkyboxMaterial() { return Current().Sky.Get(); }
void RenderSettings::SetSkyboxMaterial(Material* material) { Current().Sky = material; }
Color RenderSettings::FogColor() { return Current().FogColor; }
void RenderSettings::SetFogColor(Color c) { Current().FogColor = c; }
bool RenderSettings::Fog() { return Current().Fog; }
void RenderSettings::SetFog(bool on) { Current().Fog = on; }
float RenderSettings::FogDensity() { return Current().FogDensity; }
// Stored as given, without a range check.
void RenderSettings::SetFogDensity(float density) { Current().FogDensity = density; }
Color RenderSettings::AmbientLight() { return Current().AmbientLight; }
void RenderSettings::SetAmbientLight(Color c) { Current().AmbientLight = c; }

}  // namespace Engine
