/*
 * Checks colours made of four float channels: named values, byte conversion, interpolation,
 * arithmetic and the way to HSV and back. Exact comparison is used where the floats involved are
 * exact, and ColorNear where rounding is expected. Arithmetic and unclamped interpolation may
 * leave the range 0 to 1, whereas HSVToRGB brings its inputs back into range first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "Engine/Math/Color.h"
#include "Support/ColorMatchers.h"

namespace Engine {
namespace {

using TestSupport::ColorNear;


TEST(Color, NamedColours) {
    EXPECT_EQ(Color::White(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::Black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
    // With three arguments alpha defaults to 1, so the colour is opaque.
    EXPECT_EQ(Color::Red(), Color(1, 0, 0));
    EXPECT_EQ(Color::Green(), Color(0, 1, 0));
    EXPECT_EQ(Color::Blue(), Color(0, 0, 1));
    EXPECT_EQ(Color::Gray(), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Color::Yellow(), Color::FromRGBA32(255, 255, 0, 255));
    EXPECT_EQ(Color().a, 1.0f);
}

TEST(Color, FromRGBA32ScalesEachChannel) {
    EXPECT_EQ(Color::FromRGBA32(255, 0, 255, 0), Color(1, 0, 1, 0));
    // Bytes are divided by 255: 51 / 255 = 0.2, 102 / 255 = 0.4 and 153 / 255 = 0.6.
    EXPECT_TRUE(ColorNear(Color::FromRGBA32(51, 102, 153), Color(0.2f, 0.4f, 0.6f, 1)));
    EXPECT_EQ(Color::FromRGBA32(0, 0, 0).a, 1.0f);
}

TEST(Color, LerpClampsAndLerpUnclampedDoesNot) {
    Color from(0, 0.5f, 1, 0);
    Color to(1, 0.5f, 0, 1);
    EXPECT_EQ(Color::Lerp(from, to, 0.25f), Color(0.25f, 0.5f, 0.75f, 0.25f));
    EXPECT_EQ(Color::Lerp(from, to, 4), to);
    EXPECT_EQ(Color::Lerp(from, to, -4), from);
    // Twice the way from 0 to 1 is 2, and twice the way from 1 to 0 is -1; alpha is extrapolated
    // like the other channels.
    EXPECT_EQ(Color::LerpUnclamped(from, to, 2), Color(2, 0.5f, -1, 2));
}

TEST(Color, ArithmeticWorksOnEveryChannel) {
    Color x(0.5f, 0.25f, 1, 0.5f);
    Color y(0.5f, 0.5f, 0.5f, 0.5f);
    // Sums are not clamped: blue becomes 1 + 0.5 = 1.5.
    EXPECT_EQ(x + y, Color(1, 0.75f, 1.5f, 1));
    EXPECT_EQ(x - y, Color(0, -0.25f, 0.5f, 0));
    EXPECT_EQ(x * y, Color(0.25f, 0.125f, 0.5f, 0.25f));
    EXPECT_EQ(x * 2.0f, Color(1, 0.5f, 2, 1));
    EXPECT_EQ(2.0f * x, x * 2.0f);
    EXPECT_NE(x, y);
}

TEST(Color, HsvOfKnownColours) {
    // H is a fraction of a full turn, not degrees.
    struct Case {
        Color Rgb;
        float H, S, V;
    };
    // Covers the six corners of the colour wheel at steps of 1/6, one hue in the last sector (330
    // of 360 degrees is 11/12), and greys, which have no hue and report 0 for H and S.
    const Case cases[] = {
        {Color::Red(), 0, 1, 1},
        {Color(1, 1, 0), 1.0f / 6, 1, 1},
        {Color::Green(), 1.0f / 3, 1, 1},
        {Color(0, 1, 1), 0.5f, 1, 1},
        {Color::Blue(), 2.0f / 3, 1, 1},
        {Color(1, 0, 1), 5.0f / 6, 1, 1},
        {Color(1, 0, 0.5f), 11.0f / 12, 1, 1},
        {Color::Gray(), 0, 0, 0.5f},
        {Color::Black(), 0, 0, 0},
        {Color::White(), 0, 0, 1},
        {Color(0.5f, 0.25f, 0.25f), 0, 0.5f, 0.5f},
    };
    for (const Case& c : cases) {
        // Starts at -1, a value that no case expects, so an output left unwritten would show.
        float h = -1, s = -1, v = -1;
        Color::RGBToHSV(c.Rgb, h, s, v);
        EXPECT_NEAR(h, c.H, 1e-6f) << TestSupport::ColorText(c.Rgb);
        EXPECT_NEAR(s, c.S, 1e-6f) << TestSupport::ColorText(c.Rgb);
        EXPECT_NEAR(v, c.V, 1e-6f) << TestSupport::ColorText(c.Rgb);
        EXPECT_TRUE(ColorNear(Color::HSVToRGB(c.H, c.S, c.V), Color(c.Rgb.r, c.Rgb.g, c.Rgb.b, 1)));
    }
}

TEST(Color, HsvRoundTripsOverAGrid) {
    // The same steps on all channels give 216 colours, among them greys and ties between two
    // channels, where the choice of the largest channel matters.
    const float steps[] = {0.0f, 0.1f, 0.35f, 0.5f, 0.8f, 1.0f};
    for (float r : steps) {
        for (float g : steps) {
            for (float b : steps) {
                Color c(r, g, b);
                float h, s, v;
                Color::RGBToHSV(c, h, s, v);
                EXPECT_GE(h, 0.0f);
                // Hue stays below 1, because a full turn is the same as 0.
                EXPECT_LT(h, 1.0f);
                EXPECT_TRUE(ColorNear(Color::HSVToRGB(h, s, v), c)) << "h " << h << " s " << s << " v " << v;
            }
        }
    }
}

TEST(Color, HsvToRgbWrapsHueAndClampsTheRest) {
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(1.0f, 1, 1), Color::Red()));
    // Whole turns are dropped, so 1/3 + 2 is green again.
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(1.0f / 3 + 2, 1, 1), Color::Green()));
    // Negative hues wrap upward: -1/3 becomes 2/3, which is blue.
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(-1.0f / 3, 1, 1), Color::Blue()));
    // The largest float below 1 falls at the very end of the last sector and must still come out
    // as red.
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.99999994f, 1, 1), Color::Red(), 1e-5f));
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0, 2, 3), Color::Red()));
    // Saturation -1 is clamped to 0, which leaves a grey of the given value whatever the hue.
    EXPECT_TRUE(ColorNear(Color::HSVToRGB(0.5f, -1, 0.25f), Color(0.25f, 0.25f, 0.25f)));
    Color fromNan = Color::HSVToRGB(std::numeric_limits<float>::quiet_NaN(), 1, 1);
    // For a hue that is not a number only the alpha is fixed; the call has to return, but its
    // colour is left open.
    EXPECT_EQ(fromNan.a, 1.0f);
}

}  // namespace
}  // namespace Engine
