// The sky and fog settings hold what was set and start fresh with every run.
#include "Engine/Render/RenderSettings.h"

#include <gtest/gtest.h>

#include "Support/AppFixture.h"

using namespace Engine;

namespace {

class RenderSettingsTest : public TestSupport::AppFixture {};

TEST_F(RenderSettingsTest, RenderSettingsStartFreshWithEveryRun) {
    auto* sky = MakeAsset<Material>("Sky");
    sky->SetColor(Material::PropertyId("_TopColor"), Color::Blue());
    RenderSettings::SetSkyboxMaterial(sky);
    RenderSettings::SetFogColor(Color::Red());
    EXPECT_EQ(RenderSettings::SkyboxMaterial(), sky);
    EXPECT_EQ(RenderSettings::FogColor(), Color::Red());
    RestartApp();
    EXPECT_EQ(RenderSettings::SkyboxMaterial(), nullptr);
    EXPECT_EQ(RenderSettings::FogColor(), Color(0.5f, 0.5f, 0.5f, 1.0f));
}

}  // namespace
