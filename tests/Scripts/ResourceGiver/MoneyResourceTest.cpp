// Thrown money counts its worth each time the pool lends it, and only then.
#include "Scripts/ResourceGiver/MoneyResource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

using Engine::LogLevel;
using Engine::ObjectPool;
using Engine::Vector3;
using ResourceGiver::MoneyResource;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::ReferenceValue::IntRef;

namespace {

// The scene holds no money of its own, so the balances checked below come only from the copies a
// test makes with Lend() or App().Copy().
class MoneyResourceTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Earned = MakeAsset<IntRef>("Earned");
        IntRef* earned = Earned;
        // WithEarnings is read through `this` when the builder runs, not here, so a test can still
        // clear it after SetUp() as long as it has made no copy yet.
        Money = MakeAsset<Engine::Template>("Money", [earned, this](Engine::Scene& s) {
            Engine::SceneObject* o = s.CreateObject("Money");
            o->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});  // a template drawn at another size
            auto* m = o->AddComponent<MoneyResource>();
            m->ResourceWorthMultiplier = 7;
            if (WithEarnings) m->CurrentBalanceInTheRace = earned;
            return o;
        });
        LoadScene([](Engine::Scene&) {});
    }
    MoneyResource* Lend() { return ObjectPool::Lend<MoneyResource>(*Money, Vector3(0, 2, 0), Engine::Quaternion::Identity()); }

    IntRef* Earned = nullptr;
    Engine::Template* Money = nullptr;
    bool WithEarnings = true;
};

TEST_F(MoneyResourceTest, EachLoanCountsItsWorthAtFullScale) {
    MoneyResource* m = Lend();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 7);
    EXPECT_EQ(Earned->Value(), 7);
    EXPECT_EQ(m->GetTransform().LocalScale(), Vector3::One());
    // The two waits bracket the shrinking: after 0.2 s the scale is strictly between 0 and 1, and
    // after 0.45 s in total the copy is inactive and no longer lent.
    m->DeSpawnResource();
    RunSeconds(0.2f);
    EXPECT_GT(m->GetTransform().LocalScale().x, 0.0f);
    EXPECT_LT(m->GetTransform().LocalScale().x, 1.0f);
    RunSeconds(0.25f);
    EXPECT_FALSE(ObjectPool::IsLentOut(m->Object()));
    EXPECT_FALSE(m->Object().ActiveSelf());

    // The pool hands out the same object, so its shrunken scale must be undone and its worth added
    // a second time: 7 + 7 = 14.
    MoneyResource* again = Lend();
    EXPECT_EQ(again, m);
    EXPECT_EQ(again->GetTransform().LocalScale(), Vector3::One());
    EXPECT_EQ(BalanceManager::CurrentBalance(), 14);
    EXPECT_EQ(Earned->Value(), 14);
}

TEST_F(MoneyResourceTest, ACopyPlacedInTheSceneIsWorthNothing) {
    // This copy bypasses the pool. The two frames give it time to count wrongly; the Lend()
    // afterwards shows that the same template does pay 7 when lent.
    App().Copy(*Money);
    RunFrames(2);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
    EXPECT_EQ(Earned->Value(), 0);
    Lend();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 7);
}

TEST_F(MoneyResourceTest, WithoutTheRaceEarningsTheBalanceStillGetsTheMoney) {
    // Must come before the first Lend(), which needs the template built without the race earnings.
    WithEarnings = false;
    Lend();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 7);
    // Comparing the whole list also proves that the error is logged once and that no other error
    // appears.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{MoneyResource::NO_RACE_BALANCE_ERROR});
}

}  // namespace
