/*
 * Checks how a stepper bar turns a step count into a fill width and a row of markers. The fixture
 * builds a small scene in which the stepper, its fill and its marker container sit under one root,
 * and keeps pointers to them for the tests. Setting the steps drives the progress and the fill,
 * while setting the maximum rebuilds the markers from a template. Old markers stay under the
 * container until the frame ends, so a test that counts them after a second rebuild must run a
 * frame first. Bad maximums and missing pieces are checked through the error log.
 */
#include "Vostrel/Scripts/UI/VostrelStepperBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"

using Engine::ImageBlock;
using Engine::Length;
using Engine::LogLevel;
using Engine::Scene;
using Engine::SceneObject;
using Engine::Template;
using Engine::Transform;
using Engine::UiBlock;
using Vostrel::Scripts::UI::VostrelStepperBar;

namespace {

class VostrelStepperBarTest : public TestSupport::AppFixture {
protected:
    // The template is made before any scene is loaded, because LoadStepper assigns it to the bar
    // while the scene is being built.
    void SetUp() override {
        AppFixture::SetUp();
        Marker = MakeAsset<Template>("Marker", [](Scene& s) {
            SceneObject* marker = s.CreateObject("Marker");
            marker->AddComponent<ImageBlock>()->SetSize({Length::Fixed(4), Length::Percent(100)});
            return marker;
        });
    }

    // Writes maxSteps straight to the field, which builds no markers; a test that needs them calls
    // SetMaxSteps afterwards. Calling this again loads a new scene and points the fixture's
    // members at the new objects.
    VostrelStepperBar* LoadStepper(int maxSteps = 5) {
        LoadScene([&](Scene& s) {
            SceneObject* root = s.CreateObject("Root");
            root->AddComponent<Engine::UiRoot>();
            SceneObject* bar = s.CreateObject("Stepper", root);
            bar->AddComponent<UiBlock>()->SetSize({Length::Fixed(1000), Length::Fixed(100)});
            Fill = s.CreateObject("Fill", bar)->AddComponent<ImageBlock>();
            Container = s.CreateObject("Markers", bar)->AddComponent<UiBlock>();
            Stepper = bar->AddComponent<VostrelStepperBar>();
            Stepper->Fill = Fill;
            Stepper->MaxSteps = maxSteps;
            Stepper->StepperTemplate = Marker;
            Stepper->StepperContainer = Container;
        });
        return Stepper;
    }

    // The visibility of each marker under the container.
    std::vector<bool> Markers() const {
        std::vector<bool> shown;
        // Reads the markers in child order, so the first and last entries are the two ends of the
        // bar. Each child must carry an ImageBlock, since the result of GetComponent is used
        // without a check.
        for (Transform* child : Container->GetTransform().Children()) {
            shown.push_back(child->Object().GetComponent<ImageBlock>()->Visible());
        }
        return shown;
    }

    Template* Marker = nullptr;
    VostrelStepperBar* Stepper = nullptr;
    ImageBlock* Fill = nullptr;
    UiBlock* Container = nullptr;
};

struct StepCase {
    const char* Name;
    int MaxSteps;
    int Steps;
    // Steps divided by MaxSteps, capped at 1 but free to go below 0; a maximum of zero or less
    // gives 0.
    float Progress;
    bool Error;
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.Name << ": " << c.Steps << " of " << c.MaxSteps; }

class StepProgress : public VostrelStepperBarTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepProgress, WritesTheShareOfTheSteps) {
    const StepCase& c = GetParam();
    LoadStepper(c.MaxSteps);
    Stepper->SetSteps(c.Steps);
    // A division of zero by zero would show up here as NaN.
    EXPECT_FALSE(std::isnan(Stepper->Progress()));
    EXPECT_FLOAT_EQ(Stepper->Progress(), c.Progress);
    // The fill's width is the progress as a percentage of its parent: 2 of 5 gives 0.4, so 40
    // percent.
    EXPECT_EQ(Fill->Size().X, Length::Percent(Stepper->Progress() * 100));
    EXPECT_EQ(Logs().Has(LogLevel::Error, VostrelStepperBar::NO_STEPS), c.Error);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepProgress,
                         ::testing::Values(StepCase{"PastTheMaximumIsFull", 5, 7, 1, false},
                                           StepCase{"TwoOfFive", 5, 2, 0.4f, false}, StepCase{"None", 5, 0, 0, false},
                                           StepCase{"NegativeHasNoLowerBound", 5, -3, -0.6f, false},
                                           StepCase{"ZeroMaximumGivesZero", 0, 3, 0, true},
                                           StepCase{"NegativeMaximumGivesZero", -4, 3, 0, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VostrelStepperBarTest, MarkersExistOnlyOnceTheMaximumIsSet) {
    LoadStepper();
    RunFrames(1);
    EXPECT_TRUE(Markers().empty());
}

TEST_F(VostrelStepperBarTest, RebuildShowsTheSeparatorsBetweenTheSteps) {
    LoadStepper();
    Stepper->SetMaxSteps(4);
    EXPECT_EQ(Stepper->MaxSteps, 4);
    // A maximum of n builds n + 1 markers, one at each step boundary, and hides the two at the
    // ends. With 4 that is five markers, of which the three inner ones show.
    EXPECT_EQ(Markers(), (std::vector<bool>{false, true, true, true, false}));

    Stepper->SetMaxSteps(2);
    // Five markers from the maximum of 4 plus three new ones for 2.
    EXPECT_EQ(Markers().size(), 8u) << "the old markers go at the end of the frame";
    RunFrames(1);
    EXPECT_EQ(Markers(), (std::vector<bool>{false, true, false}));
    Stepper->SetSteps(1);
    EXPECT_EQ(Stepper->Progress(), 0.5f);
}

TEST_F(VostrelStepperBarTest, NoStepsBuildsOnlyHiddenMarkersWithTheError) {
    struct Case {
        int MaxSteps;
        std::vector<bool> Markers;
    };
    // The n + 1 rule still holds at 0: one marker, which is an end and so hidden. At -3 the count
    // is below zero and nothing is built.
    const Case cases[] = {{0, {false}}, {-3, {}}};
    for (const Case& c : cases) {
        // Cleared for each case, so an error left by the one before cannot satisfy the check.
        Logs().Clear();
        LoadStepper();
        Stepper->SetMaxSteps(c.MaxSteps);
        EXPECT_TRUE(Logs().Has(LogLevel::Error, VostrelStepperBar::NO_STEPS)) << c.MaxSteps;
        EXPECT_EQ(Markers(), c.Markers) << c.MaxSteps;
    }
}

TEST_F(VostrelStepperBarTest, MissingPiecesAreLogged) {
    LoadStepper();
    Stepper->StepperTemplate.Reset();
    Stepper->SetMaxSteps(3);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, VostrelStepperBar::NO_STEPPER_TEMPLATE));
    EXPECT_TRUE(Markers().empty());

    Stepper->StepperTemplate = MakeAsset<Template>("Bare", [](Scene& s) { return s.CreateObject("Bare"); });
    // The bare template has no ImageBlock to show or hide. Markers() is not called from here on,
    // as it would need that block on each child.
    Stepper->SetMaxSteps(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, VostrelStepperBar::MARKER_WITHOUT_BLOCK));

    Stepper->StepperContainer.Reset();
    Stepper->SetMaxSteps(3);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, VostrelStepperBar::NO_STEPPER_CONTAINER));
    // The new maximum is stored even when there is no container to build into.
    EXPECT_EQ(Stepper->MaxSteps, 3);
}

}  // namespace
