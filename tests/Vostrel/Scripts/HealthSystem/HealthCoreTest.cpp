/*
 * Checks the rules of a health's value: which changes it tells, in which order, when it dies and
 * which input it refuses. CountingHealth records deaths from the inside, while the fixture's
 * handlers record from the outside what listeners are told. Two tables drive the parameterized
 * tests, one of step sequences and one of non-finite amounts, and single tests cover what does not
 * fit them. The expected changes are signed differences, one for each write, so they also reveal
 * the intermediate values inside a single call.
 */
#include "Vostrel/Scripts/HealthSystem/HealthCore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/HealthSystem/BasicHealth.h"

using Engine::Scene;
using ::testing::ElementsAreArray;
using Vostrel::Scripts::HealthSystem::BasicHealth;
using Vostrel::Scripts::HealthSystem::HealthCore;

namespace {

// Counts its deaths and what the health was at each one.
class CountingHealth : public BasicHealth {
public:
    std::vector<float> HealthAtDie;

protected:
    // Does not call BasicHealth::Die, so the OnDeath calls that the tests count have to come from
    // outside that method.
    void Die() override { HealthAtDie.push_back(CurrentHealth()); }
};

enum class Op { Damage, Heal, Reset, Set };

// Reset ignores the amount; the tables pass 0.
struct Step {
    Op Kind;
    float Amount;
};

// Changes lists one entry for each write rather than for each step, so a single step can add two.
struct HealthCase {
    const char* Name;
    float MaxHealth;
    std::vector<Step> Steps;  // after creation
    std::vector<float> Changes;  // told after creation's own change
    float Health;
    int Deaths;
    float Percentage;
};

void PrintTo(const HealthCase& c, std::ostream* out) { *out << c.Name << " (max " << c.MaxHealth << ")"; }

class HealthFixture : public TestSupport::AppFixture {
protected:
    // The handlers are added while the scene is being built, so they also hear the change from 0
    // to the maximum that creation makes. MaxHealth is set here for the same reason.
    CountingHealth* LoadHealth(float maxHealth) {
        CountingHealth* health = nullptr;
        LoadScene([&](Scene& s) {
            health = s.CreateObject("Health")->AddComponent<CountingHealth>();
            health->MaxHealth = maxHealth;
            health->OnHealthChanged.Add([this](float change) { Changes.push_back(change); });
            health->OnDeath.Add([this](float h) { Deaths.push_back(h); });
            health->OnReset.Add([this](float h) { Resets.push_back(h); });
        });
        return health;
    }

    // Filled by the handlers in the order of the calls. Only Changes is cleared by the tests;
    // Deaths and Resets hold what was told since the scene was loaded.
    std::vector<float> Changes, Deaths, Resets;
};

class HealthSequence : public HealthFixture, public ::testing::WithParamInterface<HealthCase> {};

TEST_P(HealthSequence, TellsEveryChangeAndDiesAtZero) {
    const HealthCase& c = GetParam();
    CountingHealth* health = LoadHealth(c.MaxHealth);
    ASSERT_THAT(Changes, ElementsAreArray({c.MaxHealth})) << "starts full, told the change from 0";
    // Creation's own change is checked above and dropped here, so the table lists only what the
    // steps cause.
    Changes.clear();

    for (const Step& step : c.Steps) {
        switch (step.Kind) {
            case Op::Damage: health->TakeDamage(step.Amount); break;
            case Op::Heal: health->Heal(step.Amount); break;
            case Op::Reset: health->ResetHealth(); break;
            case Op::Set: health->SetCurrentHealth(step.Amount); break;
        }
    }
    EXPECT_THAT(Changes, ElementsAreArray(c.Changes));
    EXPECT_EQ(health->CurrentHealth(), c.Health);
    EXPECT_EQ(health->HealthAtDie.size(), static_cast<std::size_t>(c.Deaths));
    EXPECT_EQ(Deaths.size(), static_cast<std::size_t>(c.Deaths));
    // Die must run after the value was brought back to 0, not while it is still negative from an
    // overkill.
    for (float h : health->HealthAtDie) EXPECT_EQ(h, 0.0f) << "dies at 0";
    // IsDead follows from the value alone: with a maximum of -50 the health counts as dead
    // although no death was told.
    EXPECT_EQ(health->IsDead(), c.Health <= 0);
    EXPECT_FALSE(std::isnan(health->HealthPercentage()));
    EXPECT_FLOAT_EQ(health->HealthPercentage(), c.Percentage);
}

// Damage that reaches zero or below writes twice, first the raw result and then 0. 100 - 150 gives
// -50, told as -150, and the return to 0 is told as 50; damage of exactly 100 tells -100 and then
// 0. Healing past the maximum works alike: 80 + 50 = 130 is told as 50, and the cap to 100 as -30.
// Set does neither, so 150 of 100 stays and gives the fraction 1.5. Damage to a dead health counts
// as another death, even when the amount is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthSequence,
    ::testing::Values(
        HealthCase{"DamageOnFull", 100, {{Op::Damage, 30}}, {-30}, 70, 0, 0.7f},
        HealthCase{"OverkillClampsToZeroAndDiesOnce", 100, {{Op::Damage, 150}}, {-150, 50}, 0, 1, 0},
        HealthCase{"ZeroDamageWhenDeadDiesAgain", 100, {{Op::Damage, 100}, {Op::Damage, 0}}, {-100, 0, 0, 0}, 0, 2, 0},
        HealthCase{"DamageWhenDeadWritesNegativeThenZero", 100, {{Op::Damage, 100}, {Op::Damage, 5}}, {-100, 0, -5, 5}, 0, 2, 0},
        HealthCase{"HealPastMaximumIsCapped", 100, {{Op::Damage, 20}, {Op::Heal, 50}}, {-20, 50, -30}, 100, 0, 1},
        HealthCase{"HealAtZeroBringsItBack", 100, {{Op::Damage, 100}, {Op::Heal, 40}}, {-100, 0, 40}, 40, 1, 0.4f},
        HealthCase{"ResetRefills", 100, {{Op::Damage, 60}, {Op::Reset, 0}}, {-60, 60}, 100, 0, 1},
        HealthCase{"PercentageIsNotClamped", 100, {{Op::Set, 150}}, {50}, 150, 0, 1.5f},
        HealthCase{"ZeroMaximumGivesNoFraction", 0, {{Op::Set, 30}}, {30}, 30, 0, 0},
        HealthCase{"NegativeMaximumGivesNoFraction", -50, {{Op::Heal, 10}}, {10, -10}, -50, 0, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

// A TEST_F on a parameterized fixture runs once, outside the table, and must not call GetParam.
TEST_F(HealthSequence, NotANumberGivesNoFraction) {
    CountingHealth* health = LoadHealth(100);
    health->SetCurrentHealth(50);
    // The maximum is a plain field, so NaN gets in without a check and HealthPercentage itself has
    // to deal with it.
    health->MaxHealth = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(health->HealthPercentage(), 0.0f);
}

struct BadInputCase {
    const char* Name;
    Op Kind;
    float Amount;
    const char* Error;
};

void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.Name << " (" << c.Amount << ")"; }

class HealthBadInput : public HealthFixture, public ::testing::WithParamInterface<BadInputCase> {};

// Starts from 70 rather than full, so that a wrong write upwards or downwards would show.
TEST_P(HealthBadInput, IsRefusedWithOneErrorAndTheHealthCanStillDieAndHeal) {
    const BadInputCase& c = GetParam();
    CountingHealth* health = LoadHealth(100);
    health->TakeDamage(30);
    Changes.clear();
    switch (c.Kind) {
        case Op::Damage: health->TakeDamage(c.Amount); break;
        case Op::Heal: health->Heal(c.Amount); break;
        case Op::Set: health->SetCurrentHealth(c.Amount); break;
        // A reset takes no amount that could be bad; the case only completes the switch.
        case Op::Reset: break;
    }
    EXPECT_EQ(health->CurrentHealth(), 70.0f);
    EXPECT_TRUE(Changes.empty()) << "nothing was written";
    // Compares the whole list, so a second error or a different text fails as well.
    EXPECT_EQ(Logs().Texts(Engine::LogLevel::Error), std::vector<std::string>{c.Error});
    EXPECT_TRUE(health->HealthAtDie.empty());

    // 70 + 10 = 80, then 80 - 80 = 0 with one death. Had a NaN been stored, it would have survived
    // the arithmetic and failed each comparison with 0, leaving a health that can neither die nor
    // heal.
    health->Heal(10);
    EXPECT_EQ(health->CurrentHealth(), 80.0f);
    health->TakeDamage(80);
    EXPECT_TRUE(health->IsDead());
    EXPECT_EQ(health->HealthAtDie.size(), 1u);
}

constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// Damage, healing and setting each have an error text of their own, so the table also checks which
// method refused the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthBadInput,
    ::testing::Values(BadInputCase{"DamageNotANumber", Op::Damage, NOT_A_NUMBER, HealthCore::BAD_DAMAGE_ERROR},
                      BadInputCase{"DamageInfinite", Op::Damage, INFINITE, HealthCore::BAD_DAMAGE_ERROR},
                      BadInputCase{"DamageMinusInfinite", Op::Damage, -INFINITE, HealthCore::BAD_DAMAGE_ERROR},
                      BadInputCase{"HealNotANumber", Op::Heal, NOT_A_NUMBER, HealthCore::BAD_HEAL_ERROR},
                      BadInputCase{"HealMinusInfinite", Op::Heal, -INFINITE, HealthCore::BAD_HEAL_ERROR},
                      BadInputCase{"HealthNotANumber", Op::Set, NOT_A_NUMBER, HealthCore::BAD_HEALTH_ERROR}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HealthSequence, ResetTellsTheHealthAfterTheChange) {
    CountingHealth* health = LoadHealth(80);
    health->TakeDamage(50);
    Changes.clear();
    // This handler is added after the fixture's own and runs inside ResetHealth, when the refill
    // from 30 to 80 must already have been told as 50.
    health->OnReset.Add([&](float) { EXPECT_THAT(Changes, ElementsAreArray({50.0f})) << "the change comes first"; });
    health->ResetHealth();
    // Also proves that OnReset was raised at all, since the expectation inside the handler would
    // pass unnoticed if it never ran. The single entry shows that creation does not count as a
    // reset.
    EXPECT_THAT(Resets, ElementsAreArray({80.0f}));
    EXPECT_EQ(health->GetMaxHealth(), 80.0f);
}

}  // namespace
