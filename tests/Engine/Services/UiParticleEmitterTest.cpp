// UI particles: bursts, flight to the attractor, the end of the show, and determinism.
#include "Engine/Services/UiParticleEmitter.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

class UiParticleEmitterTest : public TestSupport::AppFixture {
protected:
    // An inactive object with an emitter at (100, 100); the caller sets it up and activates it.
    UiParticleEmitter* MakeEmitter() {
        SceneObject* o = App().CreateObject("icons");
        // Switched off before the component is added, so the emitter cannot start playing with its
        // defaults before the test has set it up.
        o->SetActive(false);
        o->GetTransform().SetPosition({100, 100, 0});
        auto* e = o->AddComponent<UiParticleEmitter>();
        // The handlers count into the fixture, so emitters made in the same test share both
        // counters.
        e->OnParticleArrived.AddStatic([this] { ++Arrivals; });
        e->OnFinished.AddStatic([this] { ++Finishes; });
        return e;
    }
    int Arrivals = 0;
    int Finishes = 0;
};

}  // namespace

TEST_F(UiParticleEmitterTest, EveryParticleOfTheBurstReachesTheAttractor) {
    UiParticleEmitter* e = MakeEmitter();
    SceneObject* target = App().CreateObject("wallet");
    target->GetTransform().SetPosition({600, 1200, 0});
    // The burst is a time and a count: 7 particles at time 0, in place of the default first burst.
    e->SetBurst(0, {0, 7});
    e->SetAttractorTarget(&target->GetTransform());
    e->Object().SetActive(true);
    RunFrames(1);
    EXPECT_EQ(e->EmittedCount(), 7);
    EXPECT_EQ(e->Particles().size(), 7u);
    RunSeconds(0.3f);  // still bursting outwards
    EXPECT_EQ(Arrivals, 0);
    RunSeconds(2);
    EXPECT_EQ(Arrivals, 7);
    EXPECT_EQ(e->ArrivedCount(), 7);
    EXPECT_EQ(Finishes, 1);
    EXPECT_FALSE(e->IsPlaying());
    // An extra second after the end, to show that the finish is reported once and not on each
    // later frame.
    RunSeconds(1);
    EXPECT_EQ(Finishes, 1);
}

TEST_F(UiParticleEmitterTest, WithoutAnAttractorParticlesEndAfterTheirLifetime) {
    UiParticleEmitter* e = MakeEmitter();
    e->Lifetime = 1;
    e->Object().SetActive(true);
    RunSeconds(0.9f);
    EXPECT_EQ(e->Particles().size(), 10u);  // the default burst
    // The total is now 1.1 s, past the lifetime of 1. Particles that end by age do not count as
    // arrivals, but the show still reports its finish.
    RunSeconds(0.2f);
    EXPECT_TRUE(e->Particles().empty());
    EXPECT_EQ(Arrivals, 0);
    EXPECT_EQ(Finishes, 1);
}

struct BurstCase {
    std::string Name;
    std::vector<std::pair<int, ParticleBurst>> Sets;  // SetBurst(index, burst)
    // Times must rise within a row, and the counts are running totals, not the size of each burst.
    std::vector<std::pair<float, int>> Emitted;        // (seconds, emitted by then)
};

void PrintTo(const BurstCase& c, std::ostream* os) { *os << c.Name; }

// Setting index 0 replaces the default burst, so the first row expects 12 and not 10 more. The
// last row skips index 1: the total of 1 + 4 = 5 shows that the gap it leaves emits nothing.
const BurstCase BURST_CASES[] = {
    {"FirstBurstAtTimeZero", {{0, {0, 12}}}, {{0.02f, 12}}},
    {"NegativeCountEmitsNothing", {{0, {0, -3}}}, {{0.02f, 0}}},
    {"ALaterBurstWaitsForItsTime", {{0, {0, 2}}, {1, {0.5f, 3}}}, {{0.4f, 2}, {0.52f, 5}}},
    {"ABurstPastTheEndGrowsTheList", {{0, {0, 1}}, {2, {0.1f, 4}}}, {{0.2f, 5}}},
};

class UiParticleBurstTest : public UiParticleEmitterTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(UiParticleBurstTest, BurstsFireAtTheirTimes) {
    const BurstCase& c = GetParam();
    UiParticleEmitter* e = MakeEmitter();
    // All bursts are in place before activation, since one at time 0 fires as soon as the emitter
    // plays.
    for (const auto& [index, burst] : c.Sets) e->SetBurst(index, burst);
    e->Object().SetActive(true);
    float elapsed = 0;
    for (const auto& [seconds, emitted] : c.Emitted) {
        RunSeconds(seconds - elapsed);
        elapsed = seconds;
        EXPECT_EQ(e->EmittedCount(), emitted) << "at " << seconds;
    }
}

INSTANTIATE_TEST_SUITE_P(Bursts, UiParticleBurstTest, ::testing::ValuesIn(BURST_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(UiParticleEmitterTest, RunsOnRealTimeUnlessToldOtherwise) {
    UiParticleEmitter* real = MakeEmitter();
    real->Lifetime = 0.5f;
    UiParticleEmitter* game = MakeEmitter();
    game->Lifetime = 0.5f;
    game->UseRealTime = false;
    real->Object().SetActive(true);
    game->Object().SetActive(true);
    // Game time stands still from here on. The real-time emitter passes its 0.5 s life, while the
    // other still throws its burst, due at time 0, and then keeps all ten particles without
    // ageing.
    Time::SetScale(0);
    RunSeconds(0.6f);
    EXPECT_TRUE(real->Particles().empty());
    EXPECT_EQ(game->Particles().size(), 10u);
}

TEST_F(UiParticleEmitterTest, TheSameSeedThrowsTheSameParticles) {
    std::vector<Vector3> first;
    UiParticleEmitter* e = MakeEmitter();
    e->Object().SetActive(true);
    RunFrames(5);
    // Positions are copied out because the restart below ends the application that owns this
    // emitter.
    for (const auto& p : e->Particles()) first.push_back(p.Position);
    RestartApp();
    e = MakeEmitter();
    e->Object().SetActive(true);
    RunFrames(5);
    ASSERT_EQ(e->Particles().size(), first.size());
    // Exact equality is intended: the same seed and the same number of frames must repeat every
    // position bit for bit.
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(e->Particles()[i].Position, first[i]);
    // And they do spread out.
    EXPECT_NE(first[0], first[1]);
}
