// Money givers on crashable gates: the crash throws pooled money copies out of
// the spawn point, their worth counts at once, and they go back to the pool.
#include "Scripts/ResourceGiver/ResourceGiverController.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Pool/ObjectPool.h"
#include "Scripts/ResourceGiver/MoneyResource.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

using Engine::LogLevel;
using Engine::ObjectPool;
using Engine::Vector3;
using ResourceGiver::MoneyResource;
using ResourceGiver::ResourceGiverController;
using TestSupport::GateSetup;
using TestSupport::RaceCrashOptions;
using Vostrel::Scripts::Manager::BalanceManager;

namespace {

// Drives a car through gates that carry money givers and compares what a crash threw, what it
// added to the balances and what the pool still has out. LoadGivers builds the race, WatchCrash
// hooks a gate's hit event, and Go starts the car, so the watch has to be set before Go. The hook
// takes a snapshot because the copies move on and later shrink, whereas Lent reads the pool's
// state at the time of the call.
struct Thrown {
    Vector3 Position;
    Vector3 Velocity;
};

class ResourceGiverControllerTest : public TestSupport::RaceCrashFixture {
protected:
    // Gates with money givers of `count` copies at each z, worth 5 a copy, on a car that drives through them.
    void LoadGivers(std::vector<float> z, int count = 3) {
        // Gates are the only obstacles configured here, as the walls are cleared. An empty z list
        // gives a race without any gate or giver. With the default count a crash is worth 3 x 5 =
        // 15, the sum the tests expect.
        RaceCrashOptions o;
        o.Race.WallZ.clear();
        o.Race.BaseStats.Weight = 30.0f;
        o.Race.StartVelocityPercentage = 0.6f;
        for (float gz : z) {
            GateSetup g;
            g.Z = gz;
            g.MoneyCount = count;
            g.WithDestroyer = false;
            o.Gates.push_back(g);
        }
        LoadCrashRace(o);
    }
    // What the crash of gate `i` has thrown and counted, seen the moment it is done.
    void WatchCrash(std::size_t i) {
        // Added after the scene has loaded, and relies on running after the giver's own handler
        // for the same hit: the copies must already be thrown and counted when it looks.
        auto* gate = C.Gates[i];
        auto thrown = Thrown_;
        auto balance = BalanceAtCrash;
        auto earned = Crash.EarnedInRace;
        auto car = R.CarBody;
        auto carAt = CarAtCrash;
        // Captures copies of the pointers and not the fixture itself; the shared ones keep the
        // snapshot storage alive for as long as the gate holds this handler.
        gate->OnCarHit.AddStatic([thrown, balance, earned, car, carAt] {
            // Starts afresh on each hit, so the snapshot describes the latest one and does not add
            // up.
            thrown->clear();
            for (auto* m : Engine::Application::Current().FindAll<MoneyResource>()) {
                thrown->push_back({m->GetTransform().Position(), m->GetResourceBody()->Velocity()});
            }
            *balance = {BalanceManager::CurrentBalance(), earned->Value()};
            *carAt = car->Position();
        });
    }
    // Copies ever made minus copies waiting: 3 made and none waiting gives 3 in flight, 3 made and
    // 3 waiting gives 0.
    int Lent() const { return ObjectPool::CopyCount(*Crash.Money) - ObjectPool::WaitingCount(*Crash.Money); }

    std::shared_ptr<std::vector<Thrown>> Thrown_ = std::make_shared<std::vector<Thrown>>();
    std::shared_ptr<std::pair<int, int>> BalanceAtCrash = std::make_shared<std::pair<int, int>>(0, 0);
    std::shared_ptr<Vector3> CarAtCrash = std::make_shared<Vector3>();
};

TEST_F(ResourceGiverControllerTest, ACrashThrowsTheMoneyAndCountsItOnce) {
    LoadGivers({30.0f});
    WatchCrash(0);
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    EXPECT_EQ(*BalanceAtCrash, std::make_pair(15, 15)) << "3 copies of worth 5, counted as they are thrown";
    // Checked before the loop, because an empty snapshot would let every check inside it pass
    // unseen.
    ASSERT_EQ(Thrown_->size(), 3u);
    const auto* giver = App().FindFirst<ResourceGiver::ResourceGiverController>();
    ASSERT_NE(giver, nullptr);
    for (const Thrown& t : *Thrown_) {
        // Out of the car's x and z at the giver's spawn height.
        EXPECT_FLOAT_EQ(t.Position.x, CarAtCrash->x);
        EXPECT_FLOAT_EQ(t.Position.z, CarAtCrash->z);
        EXPECT_FLOAT_EQ(t.Position.y, RaceCrashOptions::SPAWN_HEIGHT);
        // ThrowDirection x ThrowForce on a copy of mass 1; the sideways part is
        // drawn in -RandomHorizontalForce..RandomHorizontalForce.
        EXPECT_FLOAT_EQ(t.Velocity.y, giver->ThrowDirection.y * giver->ThrowForce);
        EXPECT_FLOAT_EQ(t.Velocity.z, giver->ThrowDirection.z * giver->ThrowForce);
        EXPECT_GE(t.Velocity.x, -giver->RandomHorizontalForce);
        EXPECT_LE(t.Velocity.x, giver->RandomHorizontalForce);
    }
    // Equal sideways speeds would mean that one random draw was shared by the whole throw.
    EXPECT_NE((*Thrown_)[0].Velocity.x, (*Thrown_)[1].Velocity.x) << "drawn per copy";

    RunSeconds(1.5f);
    EXPECT_EQ(Lent(), 3) << "flying";
    // Brings the time since the crash to 2.5 s, just past the 2 + 0.4 = 2.4 s a copy needs to
    // return.
    RunSeconds(1.0f);  // 2 real seconds, then 0.4 s of shrinking
    EXPECT_EQ(Lent(), 0) << "back in the pool";
    // Going back to the pool must not pay out a second time, so the sums are read again well after
    // the return and are still 15.
    RunSeconds(5.0f);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 15);
    EXPECT_EQ(Crash.EarnedInRace->Value(), 15);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

TEST_F(ResourceGiverControllerTest, ACopyLentAgainStartsAtFullScaleAndCountsAgain) {
    // The second gate stands 130 units behind the first, which leaves room for the 3 s wait below
    // before the car reaches it.
    LoadGivers({20.0f, 150.0f});
    WatchCrash(1);
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    RunSeconds(3.0f);
    ASSERT_EQ(Lent(), 0);
    // Returned copies keep the zero scale that shrinking left them with, so lending has to restore
    // it or the next throw would be invisible.
    for (auto* m : App().FindAll<MoneyResource>(true)) EXPECT_EQ(m->GetTransform().LocalScale(), Vector3::Zero());
    ASSERT_TRUE(RunUntil([&] { return C.Gates[1]->IsColliding(); }));
    // A count of 3 rather than 6 shows that the second crash reused the waiting copies; the
    // balance still grows by another 15 to 30.
    EXPECT_EQ(ObjectPool::CopyCount(*Crash.Money), 3) << "the same copies again";
    EXPECT_EQ(*BalanceAtCrash, std::make_pair(30, 30));
    for (auto* m : App().FindAll<MoneyResource>()) EXPECT_EQ(m->GetTransform().LocalScale(), Vector3::One());
}

struct MissingPoint {
    std::string Name;
    bool Destroyed;  // the point's object is gone, rather than never set
};
void PrintTo(const MissingPoint& c, std::ostream* os) { *os << c.Name; }

// Inherits the fixture's helpers and runs the same test for both ways in which the spawn point can
// be missing.
class MissingSpawnPointTest : public ResourceGiverControllerTest,
                              public ::testing::WithParamInterface<MissingPoint> {};

TEST_P(MissingSpawnPointTest, TheMoneyComesOutOfTheGiverItselfWithAWarning) {
    LoadGivers({30.0f});
    WatchCrash(0);
    if (GetParam().Destroyed) {
        // The variable is set to a real transform whose object is then destroyed, a different
        // state from null. The frame that follows lets the destruction take effect before the car
        // starts.
        Engine::SceneObject* point = App().CreateObject("GonePoint");
        Crash.MoneySpawnPoint->SetValue(&point->GetTransform());
        App().Destroy(point);
        RunFrames(1);
    } else {
        Crash.MoneySpawnPoint->SetToNull();
    }
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    // Only x and z fall back to the giver. The height stays SPAWN_HEIGHT, so it does not depend on
    // the missing point.
    const Vector3 giver = C.Givers[0]->GetTransform().Position();
    ASSERT_EQ(Thrown_->size(), 3u);
    for (const Thrown& t : *Thrown_) {
        EXPECT_FLOAT_EQ(t.Position.x, giver.x);
        EXPECT_FLOAT_EQ(t.Position.z, giver.z);
        EXPECT_FLOAT_EQ(t.Position.y, RaceCrashOptions::SPAWN_HEIGHT);
    }
    // One warning for three copies: the point is reported per crash and not per copy.
    EXPECT_EQ(Logs().Texts(LogLevel::Warning),
              std::vector<std::string>{ResourceGiverController::NO_XZ_POINT_WARNING});
    EXPECT_EQ(BalanceManager::CurrentBalance(), 15);
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingSpawnPointTest,
                         ::testing::Values(MissingPoint{"NeverSet", false}, MissingPoint{"Destroyed", true}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ResourceGiverControllerTest, AGiverWithoutACrashableParentLogsAndStaysInert) {
    LoadGivers({});
    Engine::SceneObject* lone = App().CreateObject("LoneGiver");
    auto* giver = lone->AddComponent<ResourceGiverController>();
    giver->ResourceTemplate = Crash.Money;
    giver->SpawnCount = 3;
    // No frame has run yet, so the missing parent is reported while the component is being added
    // to the active object.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{ResourceGiverController::NO_CRASHABLE_ERROR});
    // Switching the object off and on must not report again, which the final error count of 1
    // confirms.
    lone->SetActive(false);
    lone->SetActive(true);
    RunSeconds(1.0f);
    EXPECT_EQ(ObjectPool::CopyCount(*Crash.Money), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

TEST_F(ResourceGiverControllerTest, ADisabledGiverThrowsNothingEvenWhenEnabledAgain) {
    LoadGivers({30.0f});
    // Disabling ends the giver's part in the crash for good, and enabling does not bring it back.
    // A copy count of 0 shows that no copy was even made.
    C.Givers[0]->SetEnabled(false);
    C.Givers[0]->SetEnabled(true);
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    EXPECT_EQ(ObjectPool::CopyCount(*Crash.Money), 0);
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
}

TEST_F(ResourceGiverControllerTest, ThrownCopiesGoBackToThePoolAfterTheirGateIsGone) {
    LoadGivers({30.0f});
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    // Done while the copies are in flight. The giver belongs to the gate, so the timed return must
    // not rely on either of them; 3 s covers the 2.4 s it takes.
    App().Destroy(&C.Gates[0]->Object());
    RunSeconds(3.0f);
    EXPECT_EQ(ObjectPool::CopyCount(*Crash.Money), 3);
    EXPECT_EQ(Lent(), 0);
}

TEST_F(ResourceGiverControllerTest, AGiverWithoutATemplateLogsAndThrowsNothing) {
    LoadGivers({30.0f});
    // Cleared after loading and reported at the crash, so the template is looked up when the throw
    // happens.
    C.Givers[0]->ResourceTemplate = nullptr;
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{ResourceGiverController::NO_TEMPLATE_ERROR});
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
}

TEST_F(ResourceGiverControllerTest, CopiesWithoutABodyAreNotThrownButStillCountAndGoBack) {
    LoadGivers({30.0f});
    auto* earned = Crash.EarnedInRace;
    // Sets the worth and the race total on the copy as a normal one would need, but adds no body,
    // leaving that as the one thing missing.
    auto* bodiless = MakeAsset<Engine::Template>("BodilessMoney", [earned](Engine::Scene& s) {
        Engine::SceneObject* o = s.CreateObject("BodilessMoney");
        auto* m = o->AddComponent<MoneyResource>();
        m->ResourceWorthMultiplier = 5;
        m->CurrentBalanceInTheRace = earned;
        return o;
    });
    C.Givers[0]->ResourceTemplate = bodiless;
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    // The vector holds the same text three times: unlike the missing spawn point, a missing body
    // is reported once per copy.
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              std::vector<std::string>(3, ResourceGiverController::NO_BODY_ERROR));
    EXPECT_EQ(BalanceManager::CurrentBalance(), 15);
    RunSeconds(3.0f);
    // Asks for this template by name because Lent counts copies of Crash.Money, a different pool
    // entry.
    EXPECT_EQ(ObjectPool::WaitingCount(*bodiless), 3);
}

}  // namespace
