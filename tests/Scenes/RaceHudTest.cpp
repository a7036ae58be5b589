// The race's speedometer as it is drawn: the needle turns about the dial's
// centre by the gauge's angle and never crosses the speed text; the red arc
// shows up to the highest target speed.
#include "Scenes/RaceHud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "Engine/UI/UiSystem.h"
#include "Support/RaceHudScene.h"

namespace {

using Engine::UiDrawItem;
using Engine::Vector2;

const UiDrawItem* ItemOf(const Engine::UiElement* e) {
    for (const UiDrawItem& item : Engine::UiSystem::DrawList())
        if (item.Element == e) return &item;
    return nullptr;
}

struct NeedleCase {
    const char* Name;
    float Speed;
    float Angle;  // degrees anticlockwise from up
};
void PrintTo(const NeedleCase& c, std::ostream* out) { *out << c.Name << ": " << c.Speed << " mph"; }

class SpeedometerNeedleTest : public TestSupport::RaceHudFixture, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(SpeedometerNeedleTest, TheNeedleTurnsAboutTheDialsCentreAboveTheSpeedText) {
    const NeedleCase& c = GetParam();
    TestSupport::RaceHudOptions o;
    o.WithCountDown = false;
    o.WithTutorial = false;
    o.LerpingSpeed = 600;
    LoadHud(o);
    Hud.SetCarSpeed(c.Speed);
    RunSeconds(3);
    ASSERT_NEAR(Hud.Gauge->CurrentZAngle(), c.Angle, 10.01f);

    const UiDrawItem* needle = ItemOf(Hud.NeedleBlock);
    ASSERT_NE(needle, nullptr);
    const Engine::UiRect dial = Hud.Dial->ScreenRect();
    const Engine::UiRect r = needle->Rect;
    const Vector2 foot = needle->Turn.Apply({r.Center().x, r.YMin});
    EXPECT_NEAR(foot.x, dial.Center().x, 0.5f);
    EXPECT_NEAR(foot.y, dial.Center().y, 0.5f);
    const Vector2 tip = needle->Turn.Apply({r.Center().x, r.YMax});
    const float drawn = std::atan2(-(tip.x - foot.x), tip.y - foot.y) * 180.0f / 3.14159265f;
    EXPECT_NEAR(drawn, Hud.Gauge->CurrentZAngle(), 0.5f);

    // Every corner of the turned needle stays above the text, and the text inside the dial.
    const Engine::UiRect text = Hud.SpeedText->ScreenRect();
    for (const Vector2 corner : {Vector2{r.XMin, r.YMin}, Vector2{r.XMax, r.YMin}, Vector2{r.XMin, r.YMax},
                                 Vector2{r.XMax, r.YMax}})
        EXPECT_GT(needle->Turn.Apply(corner).y, text.YMax) << "the needle crosses the speed text";
    EXPECT_GE(text.XMin, dial.XMin);
    EXPECT_LE(text.XMax, dial.XMax);
    EXPECT_GE(text.YMin, dial.YMin);
}

INSTANTIATE_TEST_SUITE_P(Speeds, SpeedometerNeedleTest,
                         ::testing::Values(NeedleCase{"Standing", 0, 98}, NeedleCase{"Half", 100, 0},
                                           NeedleCase{"Top", 200, -98}, NeedleCase{"PastTheTop", 260, -98}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
