/*
 * Runs a health bar against a real BasicHealth in a small scene and checks the number, the three
 * progress bars and the visibility of their parent. LoadBar builds and wires the scene, then lets
 * it settle, so each test that uses it starts from a resting bar. Timed behaviour is described as
 * tables of actions and expected looks, which one parameterized test plays frame by frame. The
 * remaining tests cover rounding, refused values, a zero maximum, disabling the bar and a bar with
 * no health assigned.
 */
#include "Vostrel/Scripts/HealthSystem/HealthBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/TextBlock.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/HealthSystem/BasicHealth.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

using Engine::Scene;
using Engine::SceneObject;
using Engine::TextBlock;
using Vostrel::Scripts::HealthSystem::BasicHealth;
using Vostrel::Scripts::HealthSystem::HealthBar;
using Vostrel::Scripts::UI::VostrelProgressBar;

namespace {

// LoadBar has to run first in a test that uses the members below, since they are null until it has
// built the scene.
class HealthBarTest : public TestSupport::AppFixture {
protected:
    // A full health and its bar, run until the first-frame catch-up is over.
    void LoadBar(float maxHealth = 100) {
        LoadScene([&](Scene& s) {
            Health = s.CreateObject("Health")->AddComponent<BasicHealth>();
            // Set while the scene is still being built, because the health fills itself to its
            // maximum when it is created.
            Health->MaxHealth = maxHealth;
            SceneObject* root = s.CreateObject("HealthBar");
            Text = root->AddComponent<TextBlock>();
            Bars = s.CreateObject("Bars", root);
            Current = s.CreateObject("Current", Bars)->AddComponent<VostrelProgressBar>();
            Damage = s.CreateObject("Damage", Bars)->AddComponent<VostrelProgressBar>();
            Heal = s.CreateObject("Heal", Bars)->AddComponent<VostrelProgressBar>();
            // Each progress bar needs its own Fill image; the zero-maximum test reads the width of
            // these images as well as the progress.
            for (VostrelProgressBar* bar : {Current, Damage, Heal}) {
                bar->Fill = s.CreateObject("Fill", &bar->Object())->AddComponent<Engine::ImageBlock>();
            }
            Bar = root->AddComponent<HealthBar>();
            Bar->HealthController = Health;
            Bar->HealthText = Text;
            Bar->BarsParent = Bars;
            Bar->CurrentHealthBar = Current;
            Bar->DamageDelayedBar = Damage;
            Bar->HealDelayedBar = Heal;
        });
        // After this the bar rests at text "100", current 1, damage 1 and heal 0 for a maximum of
        // 100, as the "Settled" case states.
        RunSeconds(0.5f);
    }

    BasicHealth* Health = nullptr;
    HealthBar* Bar = nullptr;
    TextBlock* Text = nullptr;
    SceneObject* Bars = nullptr;
    VostrelProgressBar* Current = nullptr;
    VostrelProgressBar* Damage = nullptr;
    VostrelProgressBar* Heal = nullptr;
};

// --- timelines -----------------------------------------------------------

enum class Act { Damage, Heal, Reset };

// Amount is ignored for a Reset.
struct Action {
    float At;  // seconds after the bar has settled
    Act Kind;
    float Amount = 0;
};

// What the bar shows at a moment (an unset field is not checked).
struct Look {
    float At;
    const char* Text;
    float Current;
    float Damage;
    float Heal;
    bool BarsShown = true;
};

// Both lists must be in ascending order of At: the player only examines the next entry, so an
// early one placed behind a late one would be held back until the late one is due.
struct Timeline {
    const char* Name;
    std::vector<Action> Actions;
    std::vector<Look> Looks;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const Timeline& t, std::ostream* out) { *out << t.Name; }

// HealthBarTest is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class HealthBarTimeline : public HealthBarTest, public ::testing::WithParamInterface<Timeline> {};

TEST_P(HealthBarTimeline, ShowsTheHealthAtEveryMoment) {
    const Timeline& timeline = GetParam();
    LoadBar();
    std::size_t nextAction = 0;
    std::size_t nextLook = 0;
    // Each frame: the actions due, then the looks due, then the frame.
    for (int frame = 0; frame < 120 && nextLook < timeline.Looks.size(); ++frame) {
        // The small offset keeps a moment due on its intended frame when the float product lands
        // just below it.
        const float now = static_cast<float>(frame) * FRAME + 1e-4f;
        // A loop rather than a single check, so several actions due at the same moment are applied
        // in one frame, in table order.
        while (nextAction < timeline.Actions.size() && timeline.Actions[nextAction].At <= now) {
            const Action& a = timeline.Actions[nextAction++];
            switch (a.Kind) {
                case Act::Damage: Health->TakeDamage(a.Amount); break;
                case Act::Heal: Health->Heal(a.Amount); break;
                case Act::Reset: Health->ResetHealth(); break;
            }
        }
        // Looks are compared before the frame runs. A look at the same time as an action therefore
        // sees only what the health's callbacks changed at once: after a loss of 30 the current
        // bar is at 0.7 while the text still reads "100".
        while (nextLook < timeline.Looks.size() && timeline.Looks[nextLook].At <= now) {
            const Look& look = timeline.Looks[nextLook++];
            SCOPED_TRACE(::testing::Message() << "at " << look.At << " s");
            EXPECT_EQ(Text->Text(), look.Text);
            EXPECT_NEAR(Current->Progress(), look.Current, 1e-5f);
            EXPECT_NEAR(Damage->Progress(), look.Damage, 1e-5f);
            EXPECT_NEAR(Heal->Progress(), look.Heal, 1e-5f);
            EXPECT_EQ(Bars->ActiveSelf(), look.BarsShown);
        }
        App().Frame(FRAME);
    }
    // The loop gives up after 120 frames; without this check, looks beyond that point would go
    // unchecked and the test would still pass.
    EXPECT_EQ(nextLook, timeline.Looks.size());
}

// In the second-loss case the health goes 100, 70, 50. The loss at 0.1 s ends the first catch-up,
// which puts the trail at that catch-up's target, 0.7, while the text takes the health of that
// moment, 50. The trail then slides from 0.7 to 0.5. In the gain case the heal bar jumps to 0.8 at
// once, the damage bar drops to 0, and the current bar and the text follow later.
INSTANTIATE_TEST_SUITE_P(
    Cases, HealthBarTimeline,
    ::testing::Values(
        Timeline{"Settled", {}, {{0, "100", 1, 1, 0}}},
        Timeline{"LossDropsTheBarAndTheTrailFollows",
                 {{0, Act::Damage, 30}},
                 {{0, "100", 0.7f, 1, 0}, {0.1f, "100", 0.7f, 1, 0}, {0.5f, "70", 0.7f, 0.7f, 0}}},
        Timeline{"GainLeadsAndTheBarFollows",
                 {{0, Act::Damage, 50}, {0.5f, Act::Heal, 30}},
                 {{0.5f, "50", 0.5f, 0, 0.8f}, {0.6f, "50", 0.5f, 0, 0.8f}, {1.0f, "80", 0.8f, 0, 0.8f}}},
        Timeline{"SecondLossEndsTheFirstCatchUp",
                 {{0, Act::Damage, 30}, {0.1f, Act::Damage, 20}},
                 {{0.1f, "50", 0.5f, 0.7f, 0}, {0.2f, "50", 0.5f, 0.7f, 0}, {0.6f, "50", 0.5f, 0.5f, 0}}},
        // A killing blow writes the health twice (0, then 0 again): the second
        // write ends the first catch-up, so the number and the trail jump to 0.
        Timeline{"LossToZeroHidesTheBarsWhenCaughtUp",
                 {{0, Act::Damage, 100}},
                 {{0.1f, "0", 0, 0, 0, true}, {0.25f, "0", 0, 0, 0, true}, {0.5f, "0", 0, 0, 0, false}}},
        Timeline{"ResetShowsFullBarsAgain",
                 {{0, Act::Damage, 100}, {0.5f, Act::Reset}},
                 {{0.5f, "100", 1, 0, 0, true}, {0.7f, "100", 1, 0, 0, true}, {1.0f, "100", 1, 0, 0, true}}},
        // The reset ends the catch-up it interrupts: nothing slides or hides afterwards.
        Timeline{"ResetDuringACatchUpEndsIt",
                 {{0, Act::Damage, 100}, {0.1f, Act::Reset}},
                 {{0.1f, "100", 1, 0, 0, true},
                  {0.2f, "100", 1, 0, 0, true},
                  {0.3f, "100", 1, 0, 0, true},
                  {0.4f, "100", 1, 0, 0, true},
                  {0.8f, "100", 1, 0, 0, true}}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(HealthBarTest, ReadsTheHealthRoundedUpAndSaturated) {
    LoadBar();
    struct Case {
        float Health;
        const char* Text;
    };
    // Rounding is towards positive infinity, so -3.5 reads -3. Values outside the int range stop
    // at its limits, which also lets std::stoi below parse the text.
    const Case cases[] = {{12.2f, "13"}, {-3.5f, "-3"}, {3e38f, "2147483647"}, {-3e38f, "-2147483648"}};
    for (const Case& c : cases) {
        Health->SetCurrentHealth(c.Health);
        RunSeconds(0.5f);
        EXPECT_EQ(Text->Text(), c.Text) << "health " << c.Health;
        EXPECT_EQ(Bar->ShownHealth(), std::stoi(c.Text));
        EXPECT_FALSE(Bar->IsCatchingUp());
    }
    // A health that is not a finite number never reaches the bar: the health refuses it.
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        Health->SetCurrentHealth(bad);
        RunSeconds(0.5f);
        // The text is still that of the last accepted case, -3e38, which shows that the refused
        // value changed nothing.
        EXPECT_EQ(Text->Text(), "-2147483648") << "health " << bad;
        EXPECT_FALSE(Bar->IsCatchingUp());
    }
    // One error for each of the two refused values, so the four finite cases logged none.
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 2);
}

// With a maximum of 0 a plain division would give 0/0, which is NaN, or 25/0, which is infinity.
TEST_F(HealthBarTest, NoMaximumFillsNothingAndNeverWritesNaN) {
    LoadBar(0);
    std::vector<float> written;
    for (int frame = 0; frame < 30; ++frame) {
        if (frame == 5) Health->TakeDamage(10);
        if (frame == 15) Health->SetCurrentHealth(25);
        // Sampled in each frame, right after the change and before the frame runs, so a NaN that
        // lasts for a single frame is caught too.
        for (VostrelProgressBar* bar : {Current, Damage, Heal}) {
            written.push_back(bar->Progress());
            written.push_back(bar->Fill->Size().X.Value);
        }
        App().Frame(FRAME);
    }
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](float p) { return std::isnan(p); }));
    EXPECT_EQ(Current->Progress(), 0.0f);
    EXPECT_EQ(Current->Fill->Size().X, Engine::Length::Percent(0));
    // The number does not depend on the maximum and still follows the health.
    EXPECT_EQ(Text->Text(), "25");
}

TEST_F(HealthBarTest, DisabledBarStopsFollowing) {
    LoadBar();
    Bar->SetEnabled(false);
    // The health falls to 60 unseen. Enabling the bar adopts 60 silently, and the next loss of 10
    // brings text and trail to 50.
    Health->TakeDamage(40);
    RunSeconds(0.5f);
    EXPECT_EQ(Text->Text(), "100");
    EXPECT_EQ(Current->Progress(), 1.0f);
    Bar->SetEnabled(true);  // takes the health as shown, without a text
    Health->TakeDamage(10);
    RunSeconds(0.5f);
    EXPECT_EQ(Text->Text(), "50");
    EXPECT_FLOAT_EQ(Damage->Progress(), 0.5f);
}

// Only HealthText is assigned. The missing health must give an error in the log, and the placed
// text must stay untouched.
TEST_F(HealthBarTest, WithoutAHealthItLogsAndShowsNothing) {
    TextBlock* text = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject* root = s.CreateObject("HealthBar");
        text = root->AddComponent<TextBlock>("as placed");
        root->AddComponent<HealthBar>()->HealthText = text;
    });
    RunSeconds(0.5f);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, HealthBar::NO_HEALTH));
    EXPECT_EQ(text->Text(), "as placed");
}

}  // namespace
