// Growing from zero on the marked axes, once per showing.
#include "Vostrel/Scripts/Utilities/ScaleFromZero.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::ScaleFromZero;

namespace {

// An eighth of a second is exact in binary, so sums of frames land precisely on the delays and
// durations: 4 frames make 0.5 s and 8 make 1 s.
constexpr float STEP = 0.125f;

class ScaleFromZeroTest : public TestSupport::AppFixture {
protected:
    // Scene data: the object is composed first and brought to life with its scene.
    ScaleFromZero* LoadWithGrow(Vector3 scale, const std::function<void(ScaleFromZero&)>& configure = {}) {
        // The scale and the settings are in place before the component starts, so it meets them as
        // authored scene data. The completion handler counts into Grows, which lets a test tell
        // one grow from a repeated one.
        LoadScene([this, scale, configure](Scene& s) {
            SceneObject* o = s.CreateObject("Sign");
            o->GetTransform().SetLocalScale(scale);
            auto* g = o->AddComponent<ScaleFromZero>();
            if (configure) configure(*g);
            g->OnGrowComplete.AddStatic([this] { ++Grows; });
        });
        return App().FindFirst<ScaleFromZero>();
    }
    static Vector3 ScaleOf(const ScaleFromZero* g) { return g->GetTransform().LocalScale(); }
    int Grows = 0;
};

struct AxisCase {
    std::string Name;
    bool X, Y, Z;
    // The scale expected before growing: 0 on each marked axis, the authored 2 on the others.
    Vector3 Start;
};
void PrintTo(const AxisCase& c, std::ostream* os) { *os << c.Name; }

class ScaleFromZeroAxes : public ScaleFromZeroTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(ScaleFromZeroAxes, StartsAtZeroOnTheMarkedAxesAndGrowsToFull) {
    const AxisCase& c = GetParam();
    ScaleFromZero* g = LoadWithGrow({2, 2, 2}, [&c](ScaleFromZero& s) {
        s.X = c.X;
        s.Y = c.Y;
        s.Z = c.Z;
    });
    // A frame of zero length lets the component run without moving the grow forward, so the start
    // scale can be read.
    RunFrames(1, 0.0f);
    EXPECT_EQ(ScaleOf(g), c.Start);
    RunFrames(3, STEP);
    EXPECT_EQ(ScaleOf(g), Vector3(2, 2, 2));
    // Completion is reported in the None case too, where no axis had to grow.
    EXPECT_EQ(Grows, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScaleFromZeroAxes,
                         ::testing::Values(AxisCase{"All", true, true, true, {0, 0, 0}},
                                           AxisCase{"OnlyY", false, true, false, {2, 0, 2}},
                                           AxisCase{"XAndZ", true, false, true, {0, 2, 0}},
                                           AxisCase{"None", false, false, false, {2, 2, 2}}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ScaleFromZeroTest, GrowsOnceForTheFirstShowingThenAtEveryEnabling) {
    ScaleFromZero* g = LoadWithGrow({1, 1, 1});
    RunFrames(8, STEP);
    EXPECT_EQ(Grows, 1);
    // No frame runs between the switches and the checks: the scale must be zero as soon as the
    // object is turned off, and still zero when it is turned on again.
    g->Object().SetActive(false);
    EXPECT_EQ(ScaleOf(g), Vector3(0, 0, 0));
    g->Object().SetActive(true);
    EXPECT_EQ(ScaleOf(g), Vector3(0, 0, 0));
    RunFrames(8, STEP);
    EXPECT_EQ(ScaleOf(g), Vector3(1, 1, 1));
    EXPECT_EQ(Grows, 2);
}

TEST_F(ScaleFromZeroTest, WaitsItsDelayAndOvershootsWithOutBack) {
    ScaleFromZero* g = LoadWithGrow({1, 1, 1}, [](ScaleFromZero& s) {
        s.Delay = 0.5f;
        s.DurationInSec = 1.0f;
    });
    // 4 frames of 0.125 s use up exactly the 0.5 s delay, so nothing has grown yet.
    RunFrames(4, STEP);
    EXPECT_EQ(ScaleOf(g), Vector3(0, 0, 0));
    float peak = 0.0f;
    // 12 frames are 1.5 s, more than the 1 s grow. The peak is sampled after each frame because
    // the overshoot is gone again by the end.
    for (int i = 0; i < 12; ++i) {
        RunFrames(1, STEP);
        peak = std::max(peak, ScaleOf(g).x);
    }
    EXPECT_GT(peak, 1.0f);
    EXPECT_EQ(ScaleOf(g), Vector3(1, 1, 1));
}

TEST_F(ScaleFromZeroTest, UnscaledGrowIgnoresAFrozenGame) {
    ScaleFromZero* g = LoadWithGrow({1, 1, 1}, [](ScaleFromZero& s) {
        s.UnscaledAnimation = true;
        // With InheritGrownScale off, the grow ends at this scale and not at the scene's (1, 1,
        // 1), so the final check covers both settings.
        s.GrownScale = {3, 3, 3};
        s.InheritGrownScale = false;
    });
    Time::SetScale(0.0f);
    RunFrames(4, STEP);
    EXPECT_EQ(ScaleOf(g), Vector3(3, 3, 3));
}

}  // namespace
