// Badges appear at random spots of the spawner's area.
#include "Scripts/QuickTimeEvents/QteBadgeSpawner.h"

#include <gtest/gtest.h>

#include "Engine/Core/Random.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/UI/UiBlock.h"
#include "Scripts/QuickTimeEvents/QteProcess.h"
#include "Support/RaceHudScene.h"

using QuickTimeEvents::QteBadgeSpawner;
using QuickTimeEvents::QteProcess;
using TestSupport::RaceHudOptions;

namespace {

class QteBadgeSpawnerTest : public TestSupport::RaceHudFixture {
protected:
    void LoadArea() {
        RaceHudOptions o;
        o.WithCountDown = false;
        o.WithGauge = false;
        o.WithTutorial = false;
        o.WithCar = false;
        LoadHud(o);
        RunFrames(1);
    }
    // Needs a badge that carries a UiBlock, because the component is used without a null check.
    static Engine::Length3 PositionOf(Engine::SceneObject* badge) {
        return badge->GetComponent<Engine::UiBlock>()->Position();
    }
};

TEST_F(QteBadgeSpawnerTest, EachBadgeGoesToItsOwnRandomSpotXDrawnFirst) {
    LoadArea();
    Engine::Random::Seed(99);
    // Predicts the spawner's four draws in the order x, y, x, y. Declarators are evaluated from
    // left to right, so x really is drawn first.
    const float x1 = Engine::Random::Range(-0.5f, 0.5f), y1 = Engine::Random::Range(-0.5f, 0.5f);
    const float x2 = Engine::Random::Range(-0.5f, 0.5f), y2 = Engine::Random::Range(-0.5f, 0.5f);
    // Seeding again replays the same sequence for the spawner. Any other draw between here and the
    // second spawn would shift the values and break the comparison.
    Engine::Random::Seed(99);
    Hud.BadgeSpawner->Spawn();
    Hud.BadgeSpawner->Spawn();

    const auto badges = Hud.Badges();
    ASSERT_EQ(badges.size(), 2u);
    const Engine::Length3 a = PositionOf(badges[0]), b = PositionOf(badges[1]);
    // A draw of 0.25, for example, becomes 25 percent. Swapping the x and y draws in the spawner
    // would fail here.
    EXPECT_EQ(a, Engine::Length3::Percent(x1 * 100, y1 * 100, 0));
    EXPECT_EQ(b, Engine::Length3::Percent(x2 * 100, y2 * 100, 0));
    EXPECT_NE(a, b);
    // Each runs its own countdown.
    EXPECT_NE(badges[0]->GetComponent<QteProcess>(), badges[1]->GetComponent<QteProcess>());
    EXPECT_TRUE(badges[0]->GetComponent<QteProcess>()->IsWorking());
    EXPECT_TRUE(badges[1]->GetComponent<QteProcess>()->IsWorking());
}

TEST_F(QteBadgeSpawnerTest, SpotsStayInsideTheArea) {
    LoadArea();
    // Forty spawns sample the range, and both ends are accepted by the checks below.
    for (int i = 0; i < 40; ++i) Hud.BadgeSpawner->Spawn();
    for (Engine::SceneObject* badge : Hud.Badges()) {
        const Engine::Length3 p = PositionOf(badge);
        EXPECT_TRUE(p.X.IsPercent());
        EXPECT_TRUE(p.Y.IsPercent());
        EXPECT_GE(p.X.Value, -50.0f);
        EXPECT_LE(p.X.Value, 50.0f);
        EXPECT_GE(p.Y.Value, -50.0f);
        EXPECT_LE(p.Y.Value, 50.0f);
        EXPECT_EQ(p.Z.Value, 0.0f);
    }
}

TEST_F(QteBadgeSpawnerTest, WithoutATemplateNothingIsSpawnedAndTheErrorIsLogged) {
    LoadArea();
    Hud.BadgeSpawner->BadgeTemplate = nullptr;
    Hud.BadgeSpawner->Spawn();
    EXPECT_TRUE(Hud.Badges().empty());
    EXPECT_EQ(ErrorCount(QteBadgeSpawner::NO_TEMPLATE_ERROR), 1);
}

TEST_F(QteBadgeSpawnerTest, ATemplateWithoutABlockIsPlacedNowhereAndReported) {
    LoadArea();
    Hud.BadgeSpawner->BadgeTemplate = MakeAsset<Engine::Template>(
        "PlainBadge", [](Engine::Scene& s) { return s.CreateObject("PlainBadge"); });
    Hud.BadgeSpawner->Spawn();
    // The block is missed only after the badge has been created, so the object stays in the area
    // and the error is logged once.
    ASSERT_EQ(Hud.Badges().size(), 1u);
    EXPECT_EQ(Hud.Badges()[0]->Name(), "PlainBadge");
    EXPECT_EQ(ErrorCount(QteBadgeSpawner::NOT_A_BLOCK_ERROR), 1);
}

}  // namespace
