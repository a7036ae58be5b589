// The breathing scale: between 0.9 and 1.1 of the base with the defaults,
// after every grow when a ScaleFromZero sits beside it, and over at disabling.
#include "Vostrel/Scripts/Utilities/SineWaveScale.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Utilities/ScaleFromZero.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::ScaleFromZero;
using Vostrel::Scripts::Utilities::SineWaveScale;

namespace {

// Exact in binary, so 8 frames are exactly 1 s, the time of one swing from end to end with the
// defaults.
constexpr float STEP = 0.125f;

class SineWaveScaleTest : public TestSupport::AppFixture {
protected:
    // Builds one object with the given base scale and, on request, a grow added ahead of the
    // breathing.
    SineWaveScale* Make(Vector3 scale, bool withGrow) {
        LoadScene([scale, withGrow](Scene& s) {
            SceneObject* a = s.CreateObject("Arrow");
            a->GetTransform().SetLocalScale(scale);
            if (withGrow) a->AddComponent<ScaleFromZero>();
            a->AddComponent<SineWaveScale>();
        });
        return App().FindFirst<SineWaveScale>();
    }
    float X(const SineWaveScale* s) { return s->GetTransform().LocalScale().x; }
};

// The base is 2, so the ends are 2 * 0.9 = 1.8, reached after 1 s, and 2 * 1.1 = 2.2, reached
// after 2 s. The check at 0.5 s tells the direction of the first move.
TEST_F(SineWaveScaleTest, WithTheDefaultsMovesDownFirstThenBetweenNinetyAndHundredTenPercent) {
    SineWaveScale* s = Make({2, 2, 2}, false);
    RunFrames(4, STEP);
    EXPECT_LT(X(s), 2.0f);
    RunFrames(4, STEP);
    EXPECT_FLOAT_EQ(X(s), 1.8f);
    RunFrames(8, STEP);
    EXPECT_FLOAT_EQ(X(s), 2.2f);
    float lo = 10, hi = 0;
    // 32 frames are 4 s, enough for two full rounds. The start values of lo and hi lie outside the
    // range, so the first sample replaces both.
    for (int i = 0; i < 32; ++i) {
        RunFrames(1, STEP);
        lo = std::min(lo, X(s));
        hi = std::max(hi, X(s));
    }
    EXPECT_FLOAT_EQ(lo, 1.8f);
    EXPECT_FLOAT_EQ(hi, 2.2f);
}

TEST_F(SineWaveScaleTest, AZeroScaleBreathesAboutOne) {
    SineWaveScale* s = Make({0, 0, 0}, false);
    RunFrames(8, STEP);
    EXPECT_FLOAT_EQ(X(s), 0.9f);
    // A base of zero would stay zero whatever it is multiplied by, so one is taken in its place.
    EXPECT_EQ(s->initialScale, Vector3(1, 1, 1));
}

TEST_F(SineWaveScaleTest, DisablingStopsItForGood) {
    SineWaveScale* s = Make({1, 1, 1}, false);
    RunFrames(3, STEP);
    s->SetEnabled(false);
    const float stopped = X(s);
    s->SetEnabled(true);
    RunFrames(40, STEP);
    // Compared exactly: 5 s after being enabled again, nothing may have written to the scale.
    EXPECT_EQ(X(s), stopped);
}

TEST_F(SineWaveScaleTest, WithAGrowItStartsAfterEveryCompletedGrow) {
    SineWaveScale* s = Make({1, 1, 1}, true);
    RunFrames(2, STEP);  // growing for 0.25 s
    EXPECT_FLOAT_EQ(X(s), 1.0f);
    RunFrames(8, STEP);
    EXPECT_FLOAT_EQ(X(s), 0.9f);
    s->Object().SetActive(false);  // shrinks to zero and ends the breathing
    s->Object().SetActive(true);   // grows again, then breathes again
    // 2 frames for the second grow and 8 for the first move down, which ends at 0.9.
    RunFrames(2 + 8, STEP);
    EXPECT_FLOAT_EQ(X(s), 0.9f);
}

}  // namespace
