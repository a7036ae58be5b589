// The fog colour that the authoring aid takes from a sky material.
#include "Vostrel/Scripts/Utilities/SkyboxDetail.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "Support/AppFixture.h"
#include "Support/ColorMatchers.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::SkyboxDetail;

namespace {

// Has four different channels and differs from each computed result, so a fog that was left alone
// is easy to recognise.
const Color START_FOG{0.1f, 0.2f, 0.3f, 0.4f};

struct FogCase {
    std::string Name;
    // An empty one is not written to the material, which stands for a sky that lacks that colour.
    std::optional<Color> Top, Bottom, Middle;
    // When false, no material is assigned at all.
    bool HasMaterial;
    Color Expected;
};
void PrintTo(const FogCase& c, std::ostream* os) { *os << c.Name; }

class SkyboxDetailCases : public TestSupport::AppFixture, public ::testing::WithParamInterface<FogCase> {};

// A middle colour is taken as it is. Without one, the fog is mixed from top and bottom, 0.45 of
// the way down, and this needs both; otherwise the fog keeps its value.
TEST_P(SkyboxDetailCases, TheFogColourComesFromTheSky) {
    const FogCase& c = GetParam();
    SkyboxDetail detail;
    detail.FogColor = START_FOG;
    if (c.HasMaterial) {
        auto* sky = MakeAsset<Material>("Sky", "Sky");
        if (c.Top) sky->SetColor(Material::PropertyId("_TopColor"), *c.Top);
        if (c.Bottom) sky->SetColor(Material::PropertyId("_BottomColor"), *c.Bottom);
        if (c.Middle) sky->SetColor(Material::PropertyId("_MiddleColor"), *c.Middle);
        detail.SkyboxMaterial = sky;
    }
    detail.AutoFogColor();
    EXPECT_TRUE(TestSupport::ColorNear(detail.FogColor, c.Expected));
}

// The alpha is not 1, so a copied colour can be told from a mixed one, whose alpha is 1.
const Color MIDDLE{0.2f, 0.6f, 0.9f, 0.25f};

// In the per-channel case red goes from 1 to 0 and gives 1 - 0.45 = 0.55, green goes from 0 to 1
// and gives 0.45, and the alphas 0.2 and 0.3 are ignored.
INSTANTIATE_TEST_SUITE_P(
    Skies, SkyboxDetailCases,
    ::testing::Values(
        FogCase{"MiddleColourAlphaIncluded", std::nullopt, std::nullopt, MIDDLE, true, MIDDLE},
        FogCase{"MiddleWinsOverTopAndBottom", Color::Black(), Color::White(), MIDDLE, true, MIDDLE},
        FogCase{"BlackTopWhiteBottomGives045Grey", Color::Black(), Color::White(), std::nullopt, true,
                Color{0.45f, 0.45f, 0.45f, 1}},
        FogCase{"TopToBottomPerChannelAlphaOne", Color{1, 0, 0.5f, 0.2f}, Color{0, 1, 0.5f, 0.3f}, std::nullopt,
                true, Color{0.55f, 0.45f, 0.5f, 1}},
        FogCase{"OnlyTopLeavesFog", Color::Black(), std::nullopt, std::nullopt, true, START_FOG},
        FogCase{"NoColoursLeavesFog", std::nullopt, std::nullopt, std::nullopt, true, START_FOG},
        FogCase{"NoMaterialLeavesFog", std::nullopt, std::nullopt, std::nullopt, false, START_FOG}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
