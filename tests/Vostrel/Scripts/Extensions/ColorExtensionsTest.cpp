// Shading palette colours darker and lighter.
#include <gtest/gtest.h>

#include <string>

#include "Support/ColorMatchers.h"
#include "Vostrel/Scripts/Extensions/ColorExtensions.h"
#include "Vostrel/Scripts/Utilities/VostrelColors.h"

using Engine::Color;
using Vostrel::Scripts::Extensions::ColorExtensions;
using Vostrel::Scripts::Utilities::VostrelColors;

namespace {

struct ShadeCase {
    std::string Name;
    Color Input;
    float Shade;
    Color Expected;
};

void PrintTo(const ShadeCase& c, std::ostream* os) { *os << c.Name; }

const ShadeCase SHADE_CASES[] = {
    {"BlueTwoDarker", VostrelColors::Blue(), -2, {0.0318f, 0.1817f, 0.54f, 1}},
    {"BlueOneDarker", VostrelColors::Blue(), -1, {0.1057f, 0.3017f, 0.77f, 1}},
    {"BlueOneLighterLeavesZeroToOne", VostrelColors::Blue(), 1, {0.3431f, 0.5516f, 1.05f, 1}},
    {"GreyTwoLighterTurnsRed", {0.5f, 0.5f, 0.5f, 1}, 2, {0.85f, 0.7055f, 0.7055f, 1}},
    {"ZeroKeepsTheColourButMakesItOpaque", {0.2f, 0.4f, 0.6f, 0.3f}, 0, {0.2f, 0.4f, 0.6f, 1}},
    // Fully blended to black (hue 0): saturation 0.1 x 1 x -shade, value
    // 0.03 x 1 x shade below zero, and the red sector's formula on them.
    {"FiveDarkerBlendsFullyToBlack", {1, 0, 0, 1}, -5, {-0.15f, -0.075f, -0.075f, 1}},
    {"SevenDarkerBlendsNoFurther", {1, 0, 0, 1}, -7, {-0.21f, -0.063f, -0.063f, 1}},
    // Fully blended to white (grey, hue 0): saturation 0.34, value 1.2.
    {"FourLighterBlendsFullyToWhite", {0.1f, 0.2f, 0.9f, 1}, 4, {1.2f, 0.792f, 0.792f, 1}},
    // Saturation 1.3 pushes the smallest channel below zero.
    {"SaturatedRedThreeDarkerOvershoots", {1, 0, 0, 1}, -3, {0.31f, -0.093f, -0.093f, 1}},
};

class GetShadedColor : public ::testing::TestWithParam<ShadeCase> {};

TEST_P(GetShadedColor, GivesTheWorkedShade) {
    const ShadeCase& c = GetParam();
    EXPECT_TRUE(TestSupport::ColorNear(ColorExtensions::GetShadedColor(c.Input, c.Shade), c.Expected, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(Cases, GetShadedColor, ::testing::ValuesIn(SHADE_CASES),
                         [](const auto& info) { return info.param.Name; });

}  // namespace
