// Flashes and fades on the full-screen overlay, over simulated frames, and the input it blocks.
#include "Vostrel/Scripts/Utilities/ScreenEffects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/UI/ScreenImage.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::ScreenEffects;

namespace {

// Wide enough for the expected colours being rounded to four decimals, and still far smaller than
// the steps between the samples.
constexpr float EPS = 2e-3f;

class ScreenEffectsTest : public TestSupport::AppFixture {
protected:
    // Builds a canvas with a button and, created after it, the overlay that carries both the image
    // and the effects. The image starts clear, so any colour seen later comes from an effect.
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([this](Scene& s) {
            SceneObject* root = s.CreateObject("Canvas");
            root->AddComponent<UiRoot>();
            // A button the overlay lies over.
            SceneObject* button = s.CreateObject("Button", root);
            button->AddComponent<UiBlock>()->SetBlocksPointer(true);
            SceneObject* overlay = s.CreateObject("Overlay", root);
            Image = overlay->AddComponent<ScreenImage>();
            Image->SetColor(Color::Clear());
            Effects = overlay->AddComponent<ScreenEffects>();
            Effects->ScreenEffectImage = Image;
        });
        RunFrames(1);  // the overlay stops blocking before its first frame
    }

    // The top-most element a press in the middle of the screen would reach.
    std::string UnderThePointer() {
        // The point is half of the 1242 by 2688 overlay. A miss gives an empty name, which matches
        // neither "Button" nor "Overlay" and so fails the comparison.
        UiElement* e = UiSystem::HitTest({621, 1344});
        return e ? e->Object().Name() : "";
    }

    ScreenImage* Image = nullptr;
    ScreenEffects* Effects = nullptr;
};

// One call to make on the effects, at a frame counted from the start of the timeline. A fade does
// not read MaxAlpha, so the fade cases leave it at 0.
struct Action {
    int Frame;
    enum { Flash, Fade } Kind;
    Color Colour;
    float MaxAlpha;  // flashes
    float Duration;
};

struct Sample {
    int Frame;  // frames of 1/60 s after the first action
    Color Expected;
    bool Blocking;
};

// Both lists must be filled and sorted by frame. The test reads their last entries and walks each
// with a single index, so an entry placed after a later frame would block the ones behind it.
struct TimelineCase {
    std::string Name;
    std::vector<Action> Actions;
    std::vector<Sample> Samples;
};

void PrintTo(const TimelineCase& c, std::ostream* os) { *os << c.Name; }

const Color RED = Color::Red();
const Color BLACK = Color::Black();
const Color CLEAR = Color::Clear();

// The default ease is out-quadratic: x of the way through a step shows 1 - (1 - x)^2 of it; a fade's
// way back plays the same curve backwards, so one frame (1/30 of the way back) before its end it
// still shows 1 - (29/30)^2 = 0.0656 of its colour.
const TimelineCase TIMELINE_CASES[] = {
    {"AFlashStartsAtMaxAlphaAndClears",
     {{0, Action::Flash, RED, 0.6f, 1}},
     {{0, {1, 0, 0, 0.6f}, false}, {30, {0.25f, 0, 0, 0.15f}, false}, {60, CLEAR, false}}},
    {"AFadeReachesItsColourHalfWayAndBlocksForItsWholeLength",
     {{0, Action::Fade, BLACK, 0, 1}},
     {{0, CLEAR, true}, {15, {0, 0, 0, 0.75f}, true}, {30, BLACK, true}, {59, {0, 0, 0, 0.0656f}, true}, {60, CLEAR, false}}},
    {"ASecondFadeRestartsFromClearAndOnlyItsEndUnblocks",
     {{0, Action::Fade, BLACK, 0, 1}, {45, Action::Fade, RED, 0, 1}},
     {{45, CLEAR, true}, {60, {0.75f, 0, 0, 0.75f}, true}, {75, RED, true}, {104, {0.0656f, 0, 0, 0.0656f}, true}, {105, CLEAR, false}}},
    {"AFlashCuttingAFadeUnblocksWhenItEnds",
     {{0, Action::Fade, BLACK, 0, 1}, {15, Action::Flash, Color::White(), 1, 0.5f}},
     {{15, Color::White(), true}, {44, {0.0011f, 0.0011f, 0.0011f, 0.0011f}, true}, {45, CLEAR, false}, {90, CLEAR, false}}},
    {"AFlashAfterAFlashThatCutAFadeStillUnblocks",
     {{0, Action::Fade, BLACK, 0, 1}, {12, Action::Flash, RED, 1, 0.5f}, {24, Action::Flash, RED, 1, 0.5f}},
     {{36, {0.36f, 0, 0, 0.36f}, true}, {53, {0.0011f, 0, 0, 0.0011f}, true}, {54, CLEAR, false}}},
    {"AFadeCuttingAFlashBlocksUntilItEnds",
     {{0, Action::Flash, RED, 1, 1}, {30, Action::Fade, BLACK, 0, 0.5f}},
     {{30, CLEAR, true}, {45, BLACK, true}, {60, CLEAR, false}}},
};

class ScreenEffectsTimelineTest : public ScreenEffectsTest, public ::testing::WithParamInterface<TimelineCase> {};

}  // namespace

// Plays the actions and compares the samples on one frame counter. In the first case a flash of
// red at 0.6 lasts 60 frames; at frame 30 it is 1 - 0.5^2 = 0.75 of the way to clear, which leaves
// 0.25 red and 0.6 * 0.25 = 0.15 alpha. A flash one frame before the end of its 30 still shows
// (1/30)^2 = 0.0011.
TEST_P(ScreenEffectsTimelineTest, ColourAndInputBlockingFollowTheTimeline) {
    const TimelineCase& c = GetParam();
    // Runs to the later of the last action and the last sample, so neither list is cut short.
    int last = std::max(c.Actions.back().Frame, c.Samples.back().Frame);
    std::size_t nextAction = 0, nextSample = 0;
    for (int frame = 0; frame <= last; ++frame) {
        // Frame 0 advances no time: its actions start from the state SetUp left, and its samples
        // show what the call itself did.
        if (frame > 0) RunFrames(1);
        // Actions come before the samples of the same frame. A second fade at frame 45 is
        // therefore sampled at 45 as already clear and blocking, before any time has passed for
        // it.
        while (nextAction < c.Actions.size() && c.Actions[nextAction].Frame == frame) {
            const Action& a = c.Actions[nextAction++];
            if (a.Kind == Action::Flash) {
                Effects->Flash(a.Colour, a.MaxAlpha, a.Duration);
            } else {
                Effects->Fade(a.Colour, a.Duration);
            }
        }
        while (nextSample < c.Samples.size() && c.Samples[nextSample].Frame == frame) {
            const Sample& s = c.Samples[nextSample++];
            Color got = Image->GetColor();
            EXPECT_NEAR(got.r, s.Expected.r, EPS) << "frame " << frame;
            EXPECT_NEAR(got.g, s.Expected.g, EPS) << "frame " << frame;
            EXPECT_NEAR(got.b, s.Expected.b, EPS) << "frame " << frame;
            EXPECT_NEAR(got.a, s.Expected.a, EPS) << "frame " << frame;
            EXPECT_EQ(Image->BlocksInput(), s.Blocking) << "frame " << frame;
            // Checks the effect of the flag as well as its value: a press must really stop at the
            // overlay while it blocks, and reach the button below once it does not.
            EXPECT_EQ(UnderThePointer(), s.Blocking ? "Overlay" : "Button") << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Timelines, ScreenEffectsTimelineTest, ::testing::ValuesIn(TIMELINE_CASES),
                         [](const auto& info) { return info.param.Name; });

// At half speed a fade of 1 s needs 2 s of real time. After 1.9 s only 0.95 s of it has passed, so
// it still blocks; the last 0.1 s ends it.
TEST_F(ScreenEffectsTest, AFadeRunsOnGameTime) {
    Time::SetScale(0.5f);
    Effects->Fade(BLACK, 1);
    RunSeconds(1.9f);
    EXPECT_TRUE(Image->BlocksInput());
    RunSeconds(0.1f);
    EXPECT_FALSE(Image->BlocksInput());
}

TEST_F(ScreenEffectsTest, WithoutAnImageEffectsLogAndDoNothing) {
    SceneObject* o = App().CreateObject("Bare");
    auto* bare = o->AddComponent<ScreenEffects>();
    // The scene's instance is the first one; this one removes itself but can still be called.
    bare->Flash(RED, 1, 1);
    bare->Fade(RED, 1);
    RunFrames(1);
    // One error for each of the two calls. The frame run before this check shows that neither call
    // left an effect behind that would log again.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, ScreenEffects::NO_IMAGE_ERROR));
}

TEST_F(ScreenEffectsTest, TheOverlaySizeIsItsRectangle) {
    Vector2 size = Effects->OverlaySize();
    EXPECT_FLOAT_EQ(size.x, 1242);
    EXPECT_FLOAT_EQ(size.y, 2688);
    // The instance is the component from the scene that SetUp built.
    EXPECT_EQ(ScreenEffects::Instance(), Effects);
}
