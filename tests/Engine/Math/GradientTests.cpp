/*
 * Checks how a Gradient combines a list of colour keys and a separate list of alpha keys into one
 * colour for a time t. The two lists are looked up independently, so their key times need not
 * match and either one may be empty. Keys are cleaned up when they are handed over (times clamped,
 * order sorted, count capped), and the tests read them back through ColorKeys and AlphaKeys before
 * evaluating. The mode then decides whether Evaluate blends neighbours or picks one key.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <sstream>
#include <string>

#include "Engine/Math/Gradient.h"
#include "Support/ColorMatchers.h"
#include "Support/LogCapture.h"

namespace Engine {
namespace {

using TestSupport::ColorNear;


TEST(Gradient, WithoutKeysItIsWhite) {
    Gradient empty;
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) {
        EXPECT_EQ(empty.Evaluate(t), Color::White());
    }
    // An empty colour list counts as white while alpha still interpolates, so t 0.25 gives white
    // at alpha 0.25.
    Gradient alphaOnly({}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_TRUE(ColorNear(alphaOnly.Evaluate(0.25f), Color(1, 1, 1, 0.25f)));
    Gradient colourOnly({{Color(0, 0, 0, 0.1f), 0.0f}}, {});
    EXPECT_EQ(colourOnly.Evaluate(0.5f), Color(0, 0, 0, 1));  // key alpha is ignored
}

TEST(Gradient, BlendInterpolatesAndHoldsTheEnds) {
    // The key times differ on purpose. At t 0.4 the colour is halfway from 0.2 to 0.6, while alpha
    // has gone 0.4 / 0.5 of the way from 1 to 0, leaving 0.2.
    Gradient g({{Color::Red(), 0.2f}, {Color::Blue(), 0.6f}, {Color::Green(), 1.0f}},
               {{1.0f, 0.0f}, {0.0f, 0.5f}});
    struct Case {
        float T;
        Color Expected;
    };
    const Case cases[] = {
        {-3.0f, Color(1, 0, 0, 1)},     {0.0f, Color(1, 0, 0, 1)},     {0.2f, Color(1, 0, 0, 0.6f)},
        {0.4f, Color(0.5f, 0, 0.5f, 0.2f)}, {0.5f, Color(0.25f, 0, 0.75f, 0)}, {0.6f, Color(0, 0, 1, 0)},
        {0.7f, Color(0, 0.25f, 0.75f, 0)}, {1.0f, Color(0, 1, 0, 0)},     {5.0f, Color(0, 1, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(ColorNear(g.Evaluate(c.T), c.Expected)) << "t " << c.T;
    }
}

TEST(Gradient, FixedTakesTheFirstKeyAtOrAfterT) {
    // At t 0.6 the next colour key is 0.75 (blue) and the next alpha key is 1.0. Past the last
    // key, that key holds.
    Gradient g({{Color::Red(), 0.25f}, {Color::Blue(), 0.75f}}, {{0.5f, 0.5f}, {1.0f, 1.0f}},
               GradientMode::Fixed);
    struct Case {
        float T;
        Color Expected;
    };
    const Case cases[] = {
        {-1.0f, Color(1, 0, 0, 0.5f)}, {0.1f, Color(1, 0, 0, 0.5f)},  {0.25f, Color(1, 0, 0, 0.5f)},
        {0.3f, Color(0, 0, 1, 0.5f)},  {0.5f, Color(0, 0, 1, 0.5f)},  {0.6f, Color(0, 0, 1, 1)},
        {0.75f, Color(0, 0, 1, 1)},    {0.9f, Color(0, 0, 1, 1)},     {2.0f, Color(0, 0, 1, 1)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.Evaluate(c.T), c.Expected) << "t " << c.T;
    }
    // Mode takes effect on the next Evaluate without setting the keys again.
    g.Mode = GradientMode::Blend;
    EXPECT_TRUE(ColorNear(g.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f)));
}

TEST(Gradient, KeysAreSortedAndTimesClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN and -2 become time 0 and 1.5 becomes 1, which puts red first although it was given
    // second.
    Gradient g({{Color::Blue(), 1.5f}, {Color::Red(), nan}, {Color::Green(), 0.5f}},
               {{0.0f, 0.9f}, {1.0f, -2.0f}});
    ASSERT_EQ(g.ColorKeys().size(), 3u);
    EXPECT_EQ(g.ColorKeys()[0].Color, Color::Red());
    EXPECT_EQ(g.ColorKeys()[0].Time, 0.0f);
    EXPECT_EQ(g.ColorKeys()[1].Color, Color::Green());
    EXPECT_EQ(g.ColorKeys()[2].Color, Color::Blue());
    EXPECT_EQ(g.ColorKeys()[2].Time, 1.0f);
    ASSERT_EQ(g.AlphaKeys().size(), 2u);
    EXPECT_EQ(g.AlphaKeys()[0].Time, 0.0f);
    EXPECT_EQ(g.AlphaKeys()[0].Alpha, 1.0f);
    EXPECT_TRUE(ColorNear(g.Evaluate(0.25f), Color(0.5f, 0.5f, 0, 1 - 0.25f / 0.9f)));
    EXPECT_TRUE(ColorNear(g.Evaluate(nan), g.Evaluate(0.0f)));
}

TEST(Gradient, MoreThanEightKeysKeepsTheFirstEightWithAnError) {
    TestSupport::LogCapture log;
    std::vector<GradientColorKey> colours;
    std::vector<GradientAlphaKey> alphas;
    // Descending times tell "first eight given" apart from "eight earliest": 0.1 and 0.0 are the
    // ones dropped.
    for (int i = 9; i >= 0; --i) {
        colours.push_back({Color(i / 10.0f, 0, 0), i / 10.0f});
        alphas.push_back({1.0f, i / 10.0f});
    }
    Gradient g(colours, alphas);
    EXPECT_EQ(g.ColorKeys().size(), 8u);
    EXPECT_EQ(g.AlphaKeys().size(), 8u);
    // The first eight given are 0.9 down to 0.2, now in time order.
    EXPECT_FLOAT_EQ(g.ColorKeys().front().Time, 0.2f);
    EXPECT_FLOAT_EQ(g.ColorKeys().back().Time, 0.9f);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Gradient: more than 8 colour keys; only the first 8 are kept"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Gradient: more than 8 alpha keys; only the first 8 are kept"));

    log.Clear();
    // Exactly eight keys is within the limit, so no error may follow.
    colours.resize(8);
    g.SetKeys(colours, {});
    EXPECT_EQ(g.ColorKeys().size(), 8u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace Engine
