// A generic obstacle answers its first contact only.
#include "Vostrel/Scripts/Obstacles/ObstacleCore.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

using Engine::LogLevel;
using Engine::Quaternion;
using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::Obstacles::ObstacleCore;
using Vostrel::Scripts::ScriptableEvent::GameEvent;
using Vostrel::Scripts::ScriptableEvent::GameEventLogs;

namespace {

// Counts calls of the protected hook, which shows how often a contact was accepted as a hit.
class CountingObstacle : public ObstacleCore {
public:
    int AfterHits = 0;

protected:
    void AfterHitting() override { ++AfterHits; }
};

class ObstacleCoreTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Hit = MakeAsset<GameEvent>("ObstacleHit");
        // The effect template carries a rotation of its own, so a copy spawned with a reset
        // rotation would be noticed.
        Fx = MakeAsset<Engine::Template>("HitFx", [](Engine::Scene& s) {
            SceneObject* o = s.CreateObject("HitFx");
            o->GetTransform().SetRotation(Quaternion::Euler({-90.0f, 0.0f, 0.0f}));
            return o;
        });
        LoadScene([](Engine::Scene&) {});
        SceneObject* o = App().CreateObject("Cone");
        o->GetTransform().SetPosition({2.0f, 0.0f, 30.0f});
        Obstacle = o->AddComponent<CountingObstacle>();
        Obstacle->HitEvent = Hit;
        Anyone = App().CreateObject("Anyone");
    }
    // Calls the collision handler directly, so no physics step or collider is needed.
    void Touch() { Obstacle->OnCollide(Anyone->GetTransform(), Vector3::Zero()); }

    GameEvent* Hit = nullptr;
    Engine::Template* Fx = nullptr;
    CountingObstacle* Obstacle = nullptr;
    SceneObject* Anyone = nullptr;
};

// Touches twice and expects one of each result: one hook call, one logged event and one effect
// copy. The log is cleared first so that its size counts this obstacle's event alone.
TEST_F(ObstacleCoreTest, TheFirstContactThrowsTheEffectRaisesTheEventAndIsTheLast) {
    Obstacle->HitFx = Fx;
    GameEventLogs::ClearLogs();
    Touch();
    Touch();
    EXPECT_TRUE(Obstacle->IsHarmless());
    EXPECT_EQ(Obstacle->AfterHits, 1);
    ASSERT_EQ(GameEventLogs::Logs().size(), 1u);
    EXPECT_EQ(GameEventLogs::Logs()[0].Sender.Get(), &Obstacle->Object());
    EXPECT_EQ(Engine::ObjectPool::CopyCount(*Fx), 1);
    SceneObject* fx = App().ActiveScene()->FindObject("HitFx");
    ASSERT_NE(fx, nullptr);
    // The obstacle stands at (2, 0, 30), so the effect appears 0.25 above its origin and keeps the
    // template's rotation.
    EXPECT_EQ(fx->GetTransform().Position(), Vector3(2.0f, 0.25f, 30.0f));
    EXPECT_TRUE(Quaternion::ApproxEqual(fx->GetTransform().Rotation(), Quaternion::Euler({-90.0f, 0.0f, 0.0f})));
}

// HitFx stays null here: the effect is optional, and leaving it out must not log an error.
TEST_F(ObstacleCoreTest, WithoutAnEffectTheHitStillCounts) {
    Touch();
    EXPECT_EQ(Obstacle->AfterHits, 1);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// A missing event is reported, unlike a missing effect, but the hit must still reach the hook.
// Comparing the whole list also proves that exactly one error was logged.
TEST_F(ObstacleCoreTest, WithoutAnEventTheHitLogsAndStillCounts) {
    Obstacle->HitEvent = nullptr;
    Touch();
    EXPECT_EQ(Obstacle->AfterHits, 1);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{ObstacleCore::NO_HIT_EVENT_ERROR});
}

}  // namespace
