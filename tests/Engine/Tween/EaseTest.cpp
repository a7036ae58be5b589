// The ease curves: exact ends, known values, the in/out mirror relation and the back overshoot.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks EaseValue, which maps progress 0..1 to an eased fraction, against a table of halfway
// values and against relations between curves. The table drives the checks that apply to all named
// eases; separate tests cover mirroring, symmetry, sample points and overshoot. The pure curve
// tests need no app, but the default ease is state held by the tween system, so its tests run on
// the app fixture.
struct EaseCase {
    Ease E;
    const char* Name;
    float AtHalf;
};

// The table is built on the first call and shared afterwards. The halfway values follow from the
// curve formulas: InQuad gives 0.5 * 0.5 = 0.25, InCirc gives 1 - sqrt(0.75), about 0.134, and
// InBack gives 2.70158 * 0.125 - 1.70158 * 0.25 = -0.0876975.
const std::vector<EaseCase>& AllEases() {
    static const std::vector<EaseCase> cases = {
        {Ease::Linear, "Linear", 0.5f},
        {Ease::InSine, "InSine", 0.29289322f},
        {Ease::OutSine, "OutSine", 0.70710678f},
        {Ease::InOutSine, "InOutSine", 0.5f},
        {Ease::InQuad, "InQuad", 0.25f},
        {Ease::OutQuad, "OutQuad", 0.75f},
        {Ease::InOutQuad, "InOutQuad", 0.5f},
        {Ease::InCubic, "InCubic", 0.125f},
        {Ease::OutCubic, "OutCubic", 0.875f},
        {Ease::InOutCubic, "InOutCubic", 0.5f},
        {Ease::InQuart, "InQuart", 0.0625f},
        {Ease::OutQuart, "OutQuart", 0.9375f},
        {Ease::InOutQuart, "InOutQuart", 0.5f},
        {Ease::InQuint, "InQuint", 0.03125f},
        {Ease::OutQuint, "OutQuint", 0.96875f},
        {Ease::InOutQuint, "InOutQuint", 0.5f},
        {Ease::InExpo, "InExpo", 0.03125f},
        {Ease::OutExpo, "OutExpo", 0.96875f},
        {Ease::InOutExpo, "InOutExpo", 0.5f},
        {Ease::InCirc, "InCirc", 0.13397460f},
        {Ease::OutCirc, "OutCirc", 0.86602540f},
        {Ease::InOutCirc, "InOutCirc", 0.5f},
        {Ease::InElastic, "InElastic", -0.015625f},
        {Ease::OutElastic, "OutElastic", 1.015625f},
        {Ease::InOutElastic, "InOutElastic", 0.5f},
        {Ease::InBack, "InBack", -0.0876975f},
        {Ease::OutBack, "OutBack", 1.0876975f},
        {Ease::InOutBack, "InOutBack", 0.5f},
        {Ease::InBounce, "InBounce", 0.234375f},
        {Ease::OutBounce, "OutBounce", 0.765625f},
        {Ease::InOutBounce, "InOutBounce", 0.5f},
    };
    return cases;
}

TEST(TweenEase, EveryEaseStartsAtZeroEndsAtOneAndHasItsKnownHalfwayValue) {
    ASSERT_EQ(AllEases().size(), 31u);  // every named ease but Unset
    for (const EaseCase& c : AllEases()) {
        SCOPED_TRACE(c.Name);
        // The ends are compared exactly, so a finished tween can land on its end value without
        // rounding; only the halfway value gets a tolerance.
        EXPECT_EQ(EaseValue(c.E, 0.0f), 0.0f);
        EXPECT_EQ(EaseValue(c.E, 1.0f), 1.0f);
        EXPECT_NEAR(EaseValue(c.E, 0.5f), c.AtHalf, 1e-5f);
        // Outside 0..1 the ends hold, and NaN counts as the start.
        EXPECT_EQ(EaseValue(c.E, -0.5f), 0.0f);
        EXPECT_EQ(EaseValue(c.E, 1.5f), 1.0f);
        EXPECT_EQ(EaseValue(c.E, std::numeric_limits<float>::quiet_NaN()), 0.0f);
    }
}

// An out curve is its in curve turned half way round: out(t) = 1 - in(1 - t). For the quadratic
// pair at 0.1 that is 1 - 0.9 * 0.9 = 0.19.
TEST(TweenEase, OutCurvesMirrorTheirInCurves) {
    const std::vector<std::pair<Ease, Ease>> pairs = {
        {Ease::InSine, Ease::OutSine},       {Ease::InQuad, Ease::OutQuad},     {Ease::InCubic, Ease::OutCubic},
        {Ease::InQuart, Ease::OutQuart},     {Ease::InQuint, Ease::OutQuint},   {Ease::InExpo, Ease::OutExpo},
        {Ease::InCirc, Ease::OutCirc},       {Ease::InBack, Ease::OutBack},     {Ease::InBounce, Ease::OutBounce},
        {Ease::InElastic, Ease::OutElastic},
    };
    for (auto [in, out] : pairs) {
        for (float t : {0.1f, 0.25f, 0.4f, 0.7f, 0.9f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(in)) + " at " + std::to_string(t));
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-5f);
        }
    }
}

// The two halves must mirror each other about (0.5, 0.5). InOutQuad gives 0.18 at 0.3, so it must
// give 0.82 at 0.7.
TEST(TweenEase, InOutCurvesAreSymmetricAboutTheMiddle) {
    for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                   Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutBounce, Ease::InOutElastic}) {
        for (float t : {0.1f, 0.3f, 0.45f}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(e)) + " at " + std::to_string(t));
            EXPECT_NEAR(EaseValue(e, 1.0f - t), 1.0f - EaseValue(e, t), 1e-5f);
        }
    }
}

TEST(TweenEase, KnownValuesAwayFromTheMiddle) {
    // By hand at 0.25: in is 0.25^2, out is 1 - 0.75^2, cubic out is 1 - 0.75^3, and the first
    // half of in-out is 2 * 0.25^2.
    EXPECT_FLOAT_EQ(EaseValue(Ease::InQuad, 0.25f), 0.0625f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.25f), 0.4375f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutCubic, 0.25f), 0.578125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_NEAR(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f);  // the first bounce touches the end
    EXPECT_NEAR(EaseValue(Ease::InOutSine, 0.25f), 0.14644661f, 1e-6f);
}

TEST(TweenEase, BackEasesOvershootBySettableAmount) {
    float highest = 0.0f;
    float lowest = 1.0f;
    // Samples only the inside of the range, 0.01 to 0.99, to find the peak of OutBack and the dip
    // of InBack, which mirror each other about the two ends.
    for (int i = 1; i < 100; ++i) {
        const float t = static_cast<float>(i) / 100.0f;
        highest = std::max(highest, EaseValue(Ease::OutBack, t));
        lowest = std::min(lowest, EaseValue(Ease::InBack, t));
    }
    EXPECT_GT(highest, 1.09f);  // about 1.1 with the standard overshoot
    EXPECT_LT(highest, 1.11f);
    EXPECT_LT(lowest, -0.09f);
    EXPECT_GT(lowest, -0.11f);
    EXPECT_EQ(DEFAULT_OVERSHOOT, 1.70158f);
    // Overshoot 0 turns the back eases into cubic ones; a larger overshoot swings further.
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.3f, 0.0f), EaseValue(Ease::OutCubic, 0.3f), 1e-6f);
    EXPECT_NEAR(EaseValue(Ease::InBack, 0.3f, 0.0f), EaseValue(Ease::InCubic, 0.3f), 1e-6f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 6.0f), EaseValue(Ease::OutBack, 0.7f));
}

class TweenDefaultEase : public TestSupport::AppFixture {};

TEST_F(TweenDefaultEase, IsOutQuadraticUntilChangedAndFreshForEveryApplication) {
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    // Unset stands for the current default, so at 0.5 it gives OutQuad's 0.75 here and Linear's
    // 0.5 after the change.
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), 0.75f);
    Tweens::SetDefaultEase(Ease::Linear);
    EXPECT_EQ(Tweens::DefaultEase(), Ease::Linear);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), 0.5f);
    // Setting Unset restores the built-in default instead of making the default refer to itself.
    Tweens::SetDefaultEase(Ease::Unset);
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    Tweens::SetDefaultEase(Ease::InQuad);
    // The default must not outlive the application, or one run's choice would leak into the next.
    RestartApp();
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
}

TEST_F(TweenDefaultEase, UnknownEaseIsRefusedWithAnError) {
    Tweens::SetDefaultEase(static_cast<Ease>(99));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Unknown ease; using the default ease."));
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad);
    // At 0.25 the fallback is visible: linear gives 0.25, where the default OutQuad would give
    // 0.4375.
    EXPECT_FLOAT_EQ(EaseValue(static_cast<Ease>(99), 0.25f), 0.25f);  // evaluates as linear
}

}  // namespace
