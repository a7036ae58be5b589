// Crashable gates on the crash race: the speed a crash takes, the trigger
// that reaches further the faster the car goes, the crash particle, the
// listeners and the slow motion.
#include "Scripts/CrashableObjects/Crashable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Pool/ObjectPool.h"
#include "Support/RaceCrashFixture.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

using CrashableObjects::Crashable;
using CrashableObjects::Gate;
using Engine::LogLevel;
using Engine::Vector3;
using TestSupport::GateSetup;
using TestSupport::RaceCrashOptions;

namespace {

// Places gates on the crash race by hand and checks what a contact does to the car's speed, the
// trigger box, the particle, the listeners and the time scale. CarOfWeight builds the options and
// LoadCrashRace applies them; listeners are added before Go starts the car, because a crashable
// answers its first contact only. Record leaves the speeds around the crash in shared values,
// which the test reads once RunUntil has returned. Some tests call OnCollide themselves to choose
// who touches the crashable and where.
constexpr float GATE_Z = 40.0f;

// A car whose weight is exactly `weight` and whose target speed (58 and more) outruns every loss below.
RaceCrashOptions CarOfWeight(float weight, std::vector<GateSetup> gates) {
    RaceCrashOptions o;
    o.Race.BaseStats = CarSystem::CarStat(100.0f, weight, 1.0f);
    // The zeros keep the parts from adding to the weight, so the car weighs just what was passed
    // in.
    o.Race.PartStatPerLevel = CarSystem::CarStat(0.0f, 0.0f, 0.5f);
    o.Race.StartVelocityPercentage = 0.6f;
    o.Race.WallZ.clear();
    o.Gates = std::move(gates);
    return o;
}

// The car's forward speed just before and just after the crash of `c`.
struct CrashRecord {
    // The record is copied into the listener and also returned to the test; shared pointers make
    // both copies see the same values and keep them alive for as long as the listener holds them.
    std::shared_ptr<int> Hits = std::make_shared<int>(0);
    std::shared_ptr<float> Before = std::make_shared<float>(0.0f);
    std::shared_ptr<float> After = std::make_shared<float>(0.0f);
};

class CrashableTest : public TestSupport::RaceCrashFixture {
protected:
    CrashRecord Record(Crashable& c) {
        CrashRecord r;
        Engine::RigidBody* body = R.CarBody;
        auto* speed = Assets.CurrentCarSpeed;
        // When OnCarHit is raised the loss is already off the body, while the speed asset still
        // holds the last step's value. That is why one callback can read both the speed before and
        // the speed after.
        c.OnCarHit.AddStatic([r, body, speed] {
            ++*r.Hits;
            *r.Before = speed->Value();  // the last step's speed, before this crash
            *r.After = body->Velocity().z;
        });
        return r;
    }
    float TriggerDepth(const Crashable& c) const { return c.TriggerCollider()->Size().z; }
};

// ---- the speed loss, by difficulty and weight

struct LossCase {
    std::string Name;
    float Difficulty;
    float Weight;
    // Speed the crash is expected to take, for example 1 x 5 / 10 x 30 = 15 for difficulty 1 and
    // weight 10.
    float Loss;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LossCase; without it a failed case would not be printed in readable form.
void PrintTo(const LossCase& c, std::ostream* os) {
    *os << c.Name << " (difficulty " << c.Difficulty << ", weight " << c.Weight << ")";
}

// The fixture already brings the testing::Test base, so only the parameter interface is added;
// TestWithParam would bring that base a second time.
class CrashLossTest : public CrashableTest, public ::testing::WithParamInterface<LossCase> {};

TEST_P(CrashLossTest, AGateCrashTakesSpeedByDifficultyOverWeight) {
    const LossCase& c = GetParam();
    GateSetup gate;
    gate.Z = GATE_Z;
    gate.Difficulty = c.Difficulty;
    LoadCrashRace(CarOfWeight(c.Weight, {gate}));
    ASSERT_EQ(C.Gates.size(), 1u);
    const CrashRecord crash = Record(*C.Gates[0]);
    Go();
    ASSERT_TRUE(RunUntil([&] { return *crash.Hits > 0; }));

    EXPECT_GT(*crash.Before, c.Loss) << "the car is fast enough to show the whole loss";
    EXPECT_NEAR(*crash.Before - *crash.After, c.Loss, 1e-3f);
    // The crashable's own figure has to agree with what the car lost. With weight 0.5 and
    // difficulty 0.1 both are 0.1 x 5 / 1 x 30 = 15, because the weight is raised to 1 before the
    // division.
    EXPECT_FLOAT_EQ(C.Gates[0]->DebugTargetDamage(), c.Loss);
    RunSeconds(1.0f);
    EXPECT_EQ(*crash.Hits, 1) << "a crashable answers its first contact only";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// The damage factor is 30: loss = difficulty x 5 / max(weight, 1) x 30.
INSTANTIATE_TEST_SUITE_P(Cases, CrashLossTest,
                         ::testing::Values(LossCase{"LightCar", 1.0f, 10.0f, 15.0f},
                                           LossCase{"HeavyCar", 1.0f, 30.0f, 5.0f},
                                           LossCase{"HarderGate", 2.0f, 10.0f, 30.0f},
                                           LossCase{"HardGateHeavyCar", 3.0f, 30.0f, 15.0f},
                                           LossCase{"EmptySlotsWeighNothingAndCountAsOne", 0.1f, 0.0f, 15.0f},
                                           LossCase{"WeightBelowOneCountsAsOne", 0.1f, 0.5f, 15.0f}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(CrashableTest, AHeavyCarLosesLessThanALightOne) {
    GateSetup gate;
    gate.Z = GATE_Z;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    const float light = C.Gates[0]->DebugTargetDamage();
    // DebugTargetDamage works from the stats asset as it is at the call, so the race need not be
    // loaded again; doubling the weight from 10 to 20 halves the loss.
    Crash.Race.Stats->SetValue(CarSystem::CarStat(100.0f, 20.0f, 1.0f));
    EXPECT_LT(C.Gates[0]->DebugTargetDamage(), light);
}

// ---- the trigger

struct DepthCase {
    std::string Name;
    float Speed;
    // Expected size along z: a tenth of the speed, but at least 0.01. Speed 40 gives 4, while 0.05
    // would give 0.005 and is lifted to 0.01.
    float Depth;
};
void PrintTo(const DepthCase& c, std::ostream* os) { *os << c.Name << " (speed " << c.Speed << ")"; }

class TriggerDepthTest : public CrashableTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(TriggerDepthTest, TheTriggerReachesATenthOfTheSpeedAlongTheRoad) {
    const DepthCase& c = GetParam();
    LoadCrashRace(CarOfWeight(10.0f, {GateSetup{}}));
    const Vector3 before = C.Gates[0]->TriggerCollider()->Size();
    Assets.CurrentCarSpeed->SetValue(c.Speed);  // the car stands: nothing else writes the speed
    // The crashable needs a frame to fit its box to the new speed.
    RunFrames(1);
    const Vector3 size = C.Gates[0]->TriggerCollider()->Size();
    EXPECT_FLOAT_EQ(size.z, c.Depth);
    EXPECT_EQ(size.x, before.x);
    EXPECT_EQ(size.y, before.y);
}

// The last two speeds matter because a value that is not finite would otherwise end up in the
// collider's size; they have to give the same depth as a standing car.
INSTANTIATE_TEST_SUITE_P(
    Cases, TriggerDepthTest,
    ::testing::Values(DepthCase{"Fast", 40.0f, 4.0f}, DepthCase{"Slow", 3.0f, 0.3f},
                      DepthCase{"AlmostStill", 0.05f, 0.01f}, DepthCase{"Reversing", -3.0f, 0.01f},
                      DepthCase{"NotANumberCountsAsStill", std::numeric_limits<float>::quiet_NaN(), 0.01f},
                      DepthCase{"InfinityCountsAsStill", std::numeric_limits<float>::infinity(), 0.01f}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CrashableTest, ACrashableWithoutABoxLogsOnceAndStillCrashes) {
    LoadCrashRace(CarOfWeight(10.0f, {}));
    Engine::SceneObject* bare = App().CreateObject("BareGate");
    auto* crashable = bare->AddComponent<Gate>();
    crashable->CarStat = Crash.Race.Stats;
    crashable->CrashParticle = Crash.CrashParticle;
    // Thirty frames with a single error show that the missing box is not reported again on each
    // frame.
    RunFrames(30);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{Crashable::NO_TRIGGER_ERROR});

    Go();
    // The car needs some speed first, or there would be nothing for the crash to take.
    RunSeconds(0.5f);
    const float before = R.CarBody->Velocity().z;
    crashable->OnCollide(R.Car->GetTransform(), Vector3(0.0f, 0.5f, 0.0f));
    // This gate keeps its default difficulty, and at weight 10 the loss comes to 15, the same as
    // for a gate with a box.
    EXPECT_NEAR(before - R.CarBody->Velocity().z, 15.0f, 1e-3f);
    EXPECT_EQ(Engine::ObjectPool::CopyCount(*Crash.CrashParticle), 1) << "the particle sits at the crashable's own z";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

// ---- one contact, and what it tells

TEST_F(CrashableTest, AContactThatIsNotTheCarUsesTheCrashableUp) {
    GateSetup gate;
    gate.Z = GATE_Z;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    const CrashRecord crash = Record(*C.Gates[0]);
    auto told = std::make_shared<int>(0);
    C.Gates[0]->OnHit.Add([told] { ++*told; });
    Engine::SceneObject* stranger = App().CreateObject("Stranger");
    // The stranger is not the car, so this contact marks the crashable as used but raises neither
    // event and lends out no particle.
    C.Gates[0]->OnCollide(stranger->GetTransform(), Vector3(0.0f, 1.0f, GATE_Z));
    EXPECT_TRUE(C.Gates[0]->IsColliding());

    Go();
    RunSeconds(3.0f);
    // Without this the zeros below would prove nothing, since a car that never reached the gate
    // would give them too.
    ASSERT_GT(R.CarBody->Position().z, GATE_Z + 10.0f) << "the car drove through";
    EXPECT_EQ(*crash.Hits, 0);
    EXPECT_EQ(*told, 0);
    EXPECT_EQ(Engine::ObjectPool::CopyCount(*Crash.CrashParticle), 0);
}

TEST_F(CrashableTest, TheCrashParticleSitsAtTheContactsXAndYAndTheCrashablesOwnZ) {
    GateSetup gate;
    gate.Z = GATE_Z;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    Gate* g = C.Gates[0];
    auto depth = std::make_shared<float>(0.0f);
    auto* box = g->TriggerCollider();
    // The depth is taken inside the callback because the box follows the car's speed and may have
    // another size by the time the test looks.
    g->OnCarHit.AddStatic([depth, box] { *depth = box->Size().z; });
    Go();
    ASSERT_TRUE(RunUntil([&] { return g->IsColliding(); }));

    Engine::SceneObject* particle = App().ActiveScene()->FindObject("CrashParticle");
    ASSERT_NE(particle, nullptr);
    EXPECT_TRUE(Engine::ObjectPool::IsLentOut(*particle));
    const Vector3 at = particle->GetTransform().Position();
    // The car meets the trigger's near face; its nearest point there is straight ahead of the car.
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, R.CarBody->Position().y);
    // With a depth of 4, for example, the particle is expected at 40 + 2 = 42.
    EXPECT_FLOAT_EQ(at.z, GATE_Z + *depth * 0.5f) << "not the contact's z, which is the near face";
    // Guards the check above: with a very thin trigger the near face and the expected z would
    // almost coincide, and a wrong choice could pass.
    EXPECT_GT(*depth, 1.0f);
}

TEST_F(CrashableTest, OnHitIsToldBeforeOnCarHitAndAFailingListenerDoesNotStopTheCrash) {
    GateSetup gate;
    gate.Z = GATE_Z;
    // Slow motion is on so that the time scale can show that the crash went on past the failing
    // listener.
    gate.SlowMotion = true;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    Gate* g = C.Gates[0];
    auto order = std::make_shared<std::vector<std::string>>();
    g->OnHit.Add([order] { order->push_back("OnHit"); });
    // The exception is caught and logged, which makes the one error counted at the end, and it
    // does not keep OnCarHit from being raised.
    g->OnHit.Add([]() { throw std::runtime_error("listener failed"); });
    g->OnCarHit.AddStatic([order] { order->push_back("OnCarHit"); });
    Go();
    ASSERT_TRUE(RunUntil([&] { return g->IsColliding(); }));
    EXPECT_EQ(*order, (std::vector<std::string>{"OnHit", "OnCarHit"}));
    EXPECT_LT(Engine::Time::Scale(), 1.0f) << "the slow motion still starts";
    EXPECT_EQ(Logs().Count(LogLevel::Error), 1);
}

// ---- slow motion

TEST_F(CrashableTest, ASlowMotionCrashSlowsTheGameAndReturnsToExactlyOne) {
    GateSetup gate;
    gate.Z = GATE_Z;
    gate.SlowMotion = true;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    // Real time again, since game time runs at a tenth of its pace during the dip.
    const double crashAt = Engine::Time::RealTime();

    RunSeconds(1.5f);  // the dip is over, the return (1.75 s after the crash) has not begun
    EXPECT_NEAR(Engine::Time::Scale(), 0.1f, 1e-4f);
    // The physics step shrinks with the time scale, 0.02 x 0.1 = 0.002.
    EXPECT_NEAR(Engine::Time::PhysicsStep(), 0.002f, 1e-5f);
    while (Engine::Time::RealTime() - crashAt < 1.7) RunFrames(1);
    EXPECT_NEAR(Engine::Time::Scale(), 0.1f, 1e-4f) << "held until the return";
    // This goes from about 1.7 to 1.9 seconds after the crash and so crosses the start of the
    // return at 1.75.
    RunSeconds(0.2f);
    EXPECT_GT(Engine::Time::Scale(), 0.1f) << "returning";

    RunSeconds(20.0f);
    // Compared exactly, so the return has to finish on 1 and 0.02 themselves; a remainder from the
    // blending would fail here.
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_EQ(Engine::Time::PhysicsStep(), 0.02f);
    EXPECT_EQ(C.Gates[0]->Object().ActiveSelf(), true) << "a slow-motion crashable is not removed by its destroyer";
}

TEST_F(CrashableTest, TheGameReturnsToFullSpeedEvenWhenTheCrashedObjectIsGone) {
    GateSetup gate;
    gate.Z = GATE_Z;
    gate.SlowMotion = true;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[0]->IsColliding(); }));
    // The gate goes while the game is still slowed. If the return depended on the crashed object,
    // the scale would stay low for the rest of the race.
    App().Destroy(&C.Gates[0]->Object());
    RunSeconds(20.0f);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
}

TEST_F(CrashableTest, TwoSlowMotionCrashesEachRunTheirChangesAndTheLaterReturnStillRuns) {
    GateSetup first;
    first.Z = GATE_Z;
    first.SlowMotion = true;
    GateSetup second = first;
    // Three units behind the first, close enough for its slow motion to begin before the first has
    // returned to full speed.
    second.Z = GATE_Z + 3.0f;
    LoadCrashRace(CarOfWeight(10.0f, {first, second}));
    Go();
    ASSERT_TRUE(RunUntil([&] { return C.Gates[1]->IsColliding(); }));
    EXPECT_TRUE(C.Gates[0]->IsColliding());
    // Long enough for both returns to finish, so what is left is the combined result of the
    // overlapping changes.
    RunSeconds(25.0f);
    EXPECT_EQ(Engine::Time::Scale(), 1.0f);
    EXPECT_EQ(Engine::Time::PhysicsStep(), 0.02f);
}

// ---- bad input

TEST_F(CrashableTest, ACrashWithNothingSetLogsAndLeavesTheCarSound) {
    LoadCrashRace(CarOfWeight(10.0f, {}));
    Engine::SceneObject* bare = App().CreateObject("BareGate");
    // The trigger box is present this time, which leaves the stats, the particle and the speed
    // asset as the things not set.
    bare->AddComponent<Engine::BoxCollider>()->SetTrigger(true);
    auto* crashable = bare->AddComponent<Gate>();
    Go();
    RunSeconds(0.5f);
    const float before = R.CarBody->Velocity().z;
    crashable->OnCollide(R.Car->GetTransform(), Vector3(0.0f, 0.5f, 0.0f));
    RunFrames(5);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, Crashable::NO_CAR_STATS_ERROR));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, Crashable::NO_CRASH_PARTICLE_ERROR));
    // At least the old speed rather than equal to it, as the car may go on speeding up during the
    // five frames.
    EXPECT_GE(R.CarBody->Velocity().z, before) << "no speed taken";
    EXPECT_TRUE(std::isfinite(R.CarBody->Position().z));
    EXPECT_FLOAT_EQ(bare->GetComponent<Engine::BoxCollider>()->Size().z, 0.01f) << "no speed asset: as if still";
}

// Inputs that turn the speed loss into infinity or not a number. In the last case 0 x 5 / 10 is 0,
// and 0 times infinity is not a number, so a difficulty of zero does not help.
struct BadDamageCase {
    std::string Name;
    float Difficulty;
    float DamageFactor;
};
void PrintTo(const BadDamageCase& c, std::ostream* os) { *os << c.Name; }

class BadDamageTest : public CrashableTest, public ::testing::WithParamInterface<BadDamageCase> {};

TEST_P(BadDamageTest, ASpeedLossThatIsNotANumberCountsAsNothing) {
    GateSetup gate;
    gate.Z = GATE_Z;
    gate.Difficulty = GetParam().Difficulty;
    LoadCrashRace(CarOfWeight(10.0f, {gate}));
    // Set on the loaded stats asset before Go, so the crash already works with the bad factor.
    Crash.Race.Stats->CarDamageBalanceFactor = GetParam().DamageFactor;
    const CrashRecord crash = Record(*C.Gates[0]);
    Go();
    ASSERT_TRUE(RunUntil([&] { return *crash.Hits > 0; }));
    // Exact equality is right here, because a rejected loss leaves the velocity untouched.
    EXPECT_EQ(*crash.After, *crash.Before);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{Crashable::BAD_DAMAGE_ERROR});
    // A bad value in the velocity would spread through the following physics steps, so the run
    // goes on before the speed is checked again.
    RunSeconds(1.0f);
    EXPECT_TRUE(std::isfinite(R.CarBody->Velocity().z));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadDamageTest,
    ::testing::Values(BadDamageCase{"InfiniteFactor", 1.0f, std::numeric_limits<float>::infinity()},
                      BadDamageCase{"NotANumberDifficulty", std::numeric_limits<float>::quiet_NaN(), 30.0f},
                      BadDamageCase{"InfinityTimesZero", 0.0f, std::numeric_limits<float>::infinity()}),
    [](const auto& info) { return info.param.Name; });

TEST_F(CrashableTest, ARaceWithoutObstaclesDrivesWithoutComplaint) {
    LoadCrashRace(CarOfWeight(10.0f, {}));
    Go();
    RunSeconds(5.0f);
    // Shows that the car really drove; a race that never started would also log nothing.
    EXPECT_GT(R.CarBody->Position().z, 50.0f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

}  // namespace
