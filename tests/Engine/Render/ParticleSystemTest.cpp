// Particle counts simulated on game time: emission over time, over distance and
// in bursts, lifetimes, looping and one-shot systems, and the stop report.
#include "Engine/Render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Frames of an eighth of a second keep every sum exact.
constexpr float STEP = 0.125f;

// Counts stop reports. The tests add it to the same object as the particle system, since that is
// where the Callback action reaches its listeners.
class StopRecorder : public Component, public ParticleStopListener {
public:
    int Stops = 0;
    void OnParticleSystemStopped() override { ++Stops; }
};

class ParticleSystemTest : public TestSupport::AppFixture {
protected:
    // Returns a system that is already playing. No frame has run yet, so settings a test changes
    // right afterwards still hold from the first emission on. A start speed of 0 leaves particles
    // where they are born.
    ParticleSystem* MakeSystem(float rate, ParticleRange lifetime, bool looping = true, float duration = 1.0f) {
        SceneObject* o = App().CreateObject("Sparks");
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->RateOverTime = rate;
        ps->StartLifetime = lifetime;
        ps->StartSpeed = 0.0f;
        ps->Looping = looping;
        ps->Duration = duration;
        ps->Play();
        return ps;
    }
};

struct CountCase {
    // Becomes part of the test's name, so it must be unique within the suite and made of letters
    // and digits.
    std::string Name;
    float Rate;
    float Lifetime;
    bool Looping;
    // Counted in frames of STEP, so 8 frames make one second.
    int Frames;
    int Alive;
};
// GoogleTest finds this by argument-dependent lookup and prints the case readably when a test
// fails.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.Name << ": rate " << c.Rate << ", lifetime " << c.Lifetime << (c.Looping ? ", looping" : ", once")
        << ", " << c.Frames << " frames -> " << c.Alive;
}

// The fixture is already a test class, so only the parameter interface is added. TestWithParam
// would bring in a second test base.
class ParticleCounts : public ParticleSystemTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(ParticleCounts, AliveCountFollowsRateAndLifetime) {
    const CountCase& c = GetParam();
    ParticleSystem* ps = MakeSystem(c.Rate, c.Lifetime, c.Looping);
    RunFrames(c.Frames, STEP);
    EXPECT_EQ(ps->ParticleCount(), c.Alive);
}

// Rate 8 gives 8 * 0.125 = 1 particle a frame, and a lifetime of 1 lasts 8 frames. A one-shot
// system emits during frames 1 to 8: after frame 12 those of frames 1 to 4 are dead and 4 remain,
// after frame 16 none do. Rate 4 gathers 0.5 a frame, so 3 frames make 1.5 and one whole particle.
INSTANTIATE_TEST_SUITE_P(
    Emission, ParticleCounts,
    ::testing::Values(CountCase{"FillingUp", 8, 1, true, 4, 4}, CountCase{"SteadyAtRateTimesLifetime", 8, 1, true, 20, 8},
                      CountCase{"TwoPerFrameShortLived", 16, 0.5f, true, 20, 8},
                      CountCase{"HalfAParticlePerFrame", 4, 2, true, 3, 1},
                      CountCase{"OneShotStillDying", 8, 1, false, 12, 4}, CountCase{"OneShotAllGone", 8, 1, false, 16, 0},
                      CountCase{"NoRateNoParticles", 0, 1, true, 10, 0}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ParticleSystemTest, FrozenGameTimeFreezesParticlesUnlessUnscaled) {
    ParticleSystem* scaled = MakeSystem(8, 1);
    ParticleSystem* unscaled = MakeSystem(8, 1);
    unscaled->UseUnscaledTime = true;
    // At scale 0 game time stands still through all 20 frames, so the scaled system emits nothing
    // while the other one fills up to its steady 8.
    Time::SetScale(0.0f);
    RunFrames(20, STEP);
    EXPECT_EQ(scaled->ParticleCount(), 0);
    EXPECT_EQ(unscaled->ParticleCount(), 8);
}

TEST_F(ParticleSystemTest, EmissionOverDistanceLaysParticlesAlongThePath) {
    ParticleSystem* ps = MakeSystem(0, 10);
    ps->RateOverDistance = 2.0f;
    // In world space laid particles stay behind when the object moves on, so their positions can
    // be compared with points on the path. The lifetime of 10 keeps them all alive.
    ps->SimulationSpace = ParticleSpace::World;
    RunFrames(1, STEP);
    EXPECT_EQ(ps->ParticleCount(), 0);  // standing still
    ps->GetTransform().SetPosition({1.5f, 0, 0});
    RunFrames(1, STEP);
    // A move of 1.5 at 2 particles per unit gives 3, spaced 0.5 apart with the last at the end of
    // the move. It is an assertion because the lines below index into the particles.
    ASSERT_EQ(ps->ParticleCount(), 3);
    EXPECT_NEAR(ps->Particles()[0].Position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->Particles()[2].Position.x, 1.5f, 1e-5f);
    ps->GetTransform().SetPosition({1.75f, 0, 0});  // half a particle's worth
    RunFrames(1, STEP);
    EXPECT_EQ(ps->ParticleCount(), 3);
    // Another 0.25 completes the half particle carried over from the last move, which makes the
    // fourth.
    ps->GetTransform().SetPosition({2.0f, 0, 0});
    RunFrames(1, STEP);
    EXPECT_EQ(ps->ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, BurstsFireOncePerCycle) {
    ParticleSystem* ps = MakeSystem(0, 10);
    // Each burst is a time within the cycle and a count. The one at time 0 still fires although
    // Play was already called, because no frame has passed.
    ps->Bursts = {{0.0f, 5}, {0.5f, 2}};
    RunFrames(1, STEP);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Frame 8 completes the one-second cycle with both bursts fired, 5 + 2 = 7. Frame 9 then fires
    // the first again for 12, as nothing dies within 10 seconds.
    RunFrames(7, STEP);
    EXPECT_EQ(ps->ParticleCount(), 7);
    RunFrames(1, STEP);  // the next cycle
    EXPECT_EQ(ps->ParticleCount(), 12);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieThenReportsOnce) {
    ParticleSystem* ps = MakeSystem(8, 1);
    ps->StopAction = ParticleStopAction::Callback;
    auto* recorder = ps->Object().AddComponent<StopRecorder>();
    RunFrames(8, STEP);
    ps->Stop();
    EXPECT_FALSE(ps->IsEmitting());
    // Stopping only ends emission. The system counts as playing until its last particle has died.
    EXPECT_TRUE(ps->IsPlaying());
    // The youngest particle was born in frame 8 and lives 8 frames, so after 7 more it is still
    // there and no report may have come. The next frame ends it.
    RunFrames(7, STEP);
    EXPECT_EQ(recorder->Stops, 0);
    EXPECT_GT(ps->ParticleCount(), 0);
    RunFrames(1, STEP);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    EXPECT_EQ(recorder->Stops, 1);
    // An already stopped system must not report again in later frames.
    RunFrames(10, STEP);
    EXPECT_EQ(recorder->Stops, 1);
}

TEST_F(ParticleSystemTest, StopWithClearReportsInTheNextFrame) {
    ParticleSystem* ps = MakeSystem(8, 1);
    ps->StopAction = ParticleStopAction::Callback;
    auto* recorder = ps->Object().AddComponent<StopRecorder>();
    RunFrames(4, STEP);
    ps->Stop(true);
    EXPECT_EQ(ps->ParticleCount(), 0);
    // The particles vanish within the call, but the listener is not called from inside Stop. It
    // hears of it in the next frame.
    EXPECT_EQ(recorder->Stops, 0);
    RunFrames(1, STEP);
    EXPECT_EQ(recorder->Stops, 1);
}

// When DestroyedAfter is true the test returns before it looks at ActiveAfter and Reports, so
// their values do not matter in that row.
struct StopActionCase {
    std::string Name;
    ParticleStopAction Action;
    bool ActiveAfter;
    bool DestroyedAfter;
    int Reports;
};
void PrintTo(const StopActionCase& c, std::ostream* os) { *os << c.Name; }

class StopActions : public ParticleSystemTest, public ::testing::WithParamInterface<StopActionCase> {};

TEST_P(StopActions, RunWhenTheLastParticleDies) {
    const StopActionCase& c = GetParam();
    // Duration and lifetime are both 0.5, or 4 frames: particles are born in frames 1 to 4 and the
    // last one dies in frame 8.
    ParticleSystem* ps = MakeSystem(8, 0.5f, false, 0.5f);
    ps->StopAction = c.Action;
    auto* recorder = ps->Object().AddComponent<StopRecorder>();
    // The Destroy action takes the object and its components with it, so the raw pointers may
    // dangle. The handle can still be asked whether the object lives.
    Handle<SceneObject> object(&ps->Object());
    RunFrames(7, STEP);  // four born, the last of them still alive
    EXPECT_EQ(ps->ParticleCount(), 1);
    EXPECT_EQ(recorder->Stops, 0);
    RunFrames(1, STEP);
    EXPECT_EQ(!object.IsAlive(), c.DestroyedAfter);
    // The recorder sat on the destroyed object and must not be read.
    if (!object.IsAlive()) return;
    EXPECT_EQ(recorder->Stops, c.Reports);
    EXPECT_EQ(object->ActiveSelf(), c.ActiveAfter);
}

INSTANTIATE_TEST_SUITE_P(Each, StopActions,
                         ::testing::Values(StopActionCase{"None", ParticleStopAction::None, true, false, 0},
                                           StopActionCase{"Disable", ParticleStopAction::Disable, false, false, 0},
                                           StopActionCase{"Destroy", ParticleStopAction::Destroy, true, true, 0},
                                           StopActionCase{"Callback", ParticleStopAction::Callback, true, false, 1}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(ParticleSystemTest, SwitchingOffClearsWithoutAReportAndSwitchingOnPlaysAfresh) {
    ParticleSystem* ps = MakeSystem(8, 1);
    ps->StopAction = ParticleStopAction::Callback;
    auto* recorder = ps->Object().AddComponent<StopRecorder>();
    RunFrames(4, STEP);
    ps->Object().SetActive(false);
    // Deactivation clears the particles at once, with no frame in between.
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsStopped());
    RunFrames(4, STEP);
    // Activation starts emission again without a call to Play. Two frames at one particle each
    // give 2, so none of the earlier 4 came back.
    ps->Object().SetActive(true);
    EXPECT_TRUE(ps->IsEmitting());
    RunFrames(2, STEP);
    EXPECT_EQ(ps->ParticleCount(), 2);
    EXPECT_EQ(recorder->Stops, 0);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    // Each run makes a new system with the same settings and removes it again, running a frame so
    // that it is gone before the next run starts.
    auto run = [this] {
        ParticleSystem* ps = MakeSystem(8, {0.5f, 2.0f});
        ps->StartSpeed = {1.0f, 3.0f};
        RunFrames(12, STEP);
        std::vector<float> out;
        for (const Particle& p : ps->Particles()) out.insert(out.end(), {p.Position.x, p.Position.y, p.Lifetime});
        App().Destroy(&ps->Object());
        RunFrames(1, STEP);
        return out;
    };
    const std::vector<float> first = run();
    // Two empty runs would compare equal and prove nothing.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, NeverHoldsMoreThanMaxParticles) {
    ParticleSystem* ps = MakeSystem(80, 10);
    // Rate 80 gives 10 particles a frame, so the cap of 25 is met in the third frame. The
    // remaining frames hit it again, yet the warning is logged once.
    ps->MaxParticles = 25;
    RunFrames(10, STEP);
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, ParticleSystem::TOO_MANY_PARTICLES_WARNING));
}

TEST_F(ParticleSystemTest, StartLifetimeSetWhilePlayingReachesNewParticlesOnly) {
    ParticleSystem* ps = MakeSystem(8, 1);
    RunFrames(20, STEP);
    ps->StartLifetime = 0.25f;
    // These 20 frames outlast the old one-second particles, so only new ones are counted: one a
    // frame, each living 0.25 s or 2 frames, makes 2.
    RunFrames(20, STEP);
    EXPECT_EQ(ps->ParticleCount(), 2);
}

}  // namespace
