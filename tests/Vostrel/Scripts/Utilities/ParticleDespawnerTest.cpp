// Pooled particle effects going back to the pool: when their particles stop,
// or a fixed real time after each lend, never on behalf of a later lend.
#include "Vostrel/Scripts/Utilities/ParticleDespawner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Time.h"
#include "Engine/Pool/ObjectPool.h"
#include "Engine/Render/ParticleSystem.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::ParticleDespawner;

namespace {

// An eighth is exact in binary, so eight frames add up to precisely one second and a timer's due
// frame can be named without rounding doubt.
constexpr float STEP = 0.125f;

class ParticleDespawnerTest : public TestSupport::AppFixture {
protected:
    // A one-shot burst of particles living half a second.
    Template* MakeEffect(ParticleDespawner::StopType on, float time, ParticleStopAction action) {
        // The settings are captured by value, so the builder stays valid whenever the template is
        // built, even after this method has returned.
        return MakeAsset<Template>("Sparks", [on, time, action](Scene& s) {
            SceneObject* o = s.CreateObject("Sparks");
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->Looping = false;
            ps->Duration = 0.25f;
            ps->RateOverTime = 0.0f;
            // All ten particles appear at time 0 and none follow, as the rate is zero and the
            // system does not loop. Their half-second life therefore decides when the system
            // stops, not its duration of 0.25 s.
            ps->Bursts = {{0.0f, 10}};
            ps->StartLifetime = 0.5f;
            ps->StopAction = action;
            auto* d = o->AddComponent<ParticleDespawner>();
            d->DespawnOn = on;
            d->Time = time;
            return o;
        });
    }
    SceneObject* Lend(Template* tpl) { return ObjectPool::Lend(*tpl, {0, 0, 0}, Quaternion::Identity()); }
};

TEST_F(ParticleDespawnerTest, AStoppedEffectGoesBackToThePool) {
    Template* tpl = MakeEffect(ParticleDespawner::StopType::ParticleStop, 0, ParticleStopAction::Callback);
    SceneObject* fx = Lend(tpl);
    RunFrames(1, STEP);
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->ParticleCount(), 10);
    // Four frames make 0.5 s in all and the effect is still out. The frame after that finds the
    // particles gone, the stop is reported and the copy goes back.
    RunFrames(3, STEP);
    EXPECT_TRUE(ObjectPool::IsLentOut(*fx));
    RunFrames(1, STEP);
    EXPECT_FALSE(ObjectPool::IsLentOut(*fx));
    EXPECT_EQ(ObjectPool::WaitingCount(*tpl), 1);
    EXPECT_EQ(Lend(tpl), fx);  // reused, and plays again
    RunFrames(1, STEP);
    EXPECT_EQ(fx->GetComponent<ParticleSystem>()->ParticleCount(), 10);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

// A warning is expected only when the despawner waits for the particles to stop and the stop
// action is something other than Callback, since no report would then arrive.
struct ActionCase {
    std::string Name;
    ParticleDespawner::StopType On;
    ParticleStopAction Action;
    bool Warns;
};
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.Name; }

class DespawnerStopActions : public ParticleDespawnerTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(DespawnerStopActions, WarnAtCreationWhenTheStopIsNeverReported) {
    const ActionCase& c = GetParam();
    // No frame is run before the log is read, so the warning has to come while the copy is being
    // created.
    Lend(MakeEffect(c.On, 1.0f, c.Action));
    EXPECT_EQ(Logs().Has(LogLevel::Warning, ParticleDespawner::NO_STOP_REPORT_WARNING), c.Warns);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DespawnerStopActions,
    ::testing::Values(ActionCase{"Callback", ParticleDespawner::StopType::ParticleStop, ParticleStopAction::Callback, false},
                      ActionCase{"None", ParticleDespawner::StopType::ParticleStop, ParticleStopAction::None, true},
                      ActionCase{"Disable", ParticleDespawner::StopType::ParticleStop, ParticleStopAction::Disable, true},
                      ActionCase{"Destroy", ParticleDespawner::StopType::ParticleStop, ParticleStopAction::Destroy, true},
                      ActionCase{"TimedNeedsNoReport", ParticleDespawner::StopType::TimeAfterSpawn,
                                 ParticleStopAction::None, false}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ParticleDespawnerTest, ADespawnerWithoutParticleSystemWarns) {
    // Nothing can report a stop here, so the same warning as for a wrong stop action is expected.
    App().CreateObject("Bare")->AddComponent<ParticleDespawner>();
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, ParticleDespawner::NO_STOP_REPORT_WARNING));
}

TEST_F(ParticleDespawnerTest, ATimedEffectGoesBackAfterItsTimeOnRealTime) {
    Template* tpl = MakeEffect(ParticleDespawner::StopType::TimeAfterSpawn, 1.0f, ParticleStopAction::None);
    SceneObject* fx = Lend(tpl);
    // On scaled time the one-second timer would need 80 frames at this scale. It must fire on the
    // eighth, which is exactly 1 s of real time.
    Time::SetScale(0.1f);
    RunFrames(7, STEP);
    EXPECT_TRUE(ObjectPool::IsLentOut(*fx));
    RunFrames(1, STEP);
    EXPECT_FALSE(ObjectPool::IsLentOut(*fx));
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

TEST_F(ParticleDespawnerTest, AnOldTimerNeverReturnsTheEffectOfALaterLend) {
    Template* tpl = MakeEffect(ParticleDespawner::StopType::TimeAfterSpawn, 1.0f, ParticleStopAction::None);
    SceneObject* fx = Lend(tpl);
    RunFrames(2, STEP);
    // Given back by hand at 0.25 s while the first timer, due at 1 s, has not yet fired.
    ObjectPool::TakeBack(fx);  // early
    ASSERT_EQ(Lend(tpl), fx);  // lent again at 0.25 s: its own timer fires at 1.25 s
    RunFrames(7, STEP);        // the first timer's second has passed
    EXPECT_TRUE(ObjectPool::IsLentOut(*fx));
    RunFrames(1, STEP);
    EXPECT_FALSE(ObjectPool::IsLentOut(*fx));
    // Two more seconds leave room for any timer still pending to try a second return, which would
    // be logged as a warning.
    RunFrames(16, STEP);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);  // nothing was given back twice
}

}  // namespace
