/*
 * Checks a progress bar that draws a number on a fill block and makes room for an optional icon.
 * The fixture builds a bar with a background, a fill inside it and an icon beside it. Progress
 * comes either from SetProgress or from a value asset that the bar follows while it is enabled. An
 * image fill shows it as a width in percent or, in radial mode, as an angle. The icon tests call
 * UpdateIconBackground themselves after choosing a side, and compare both the stored margins and
 * the rectangles laid out from them.
 */
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

using Engine::HorizontalAlignment;
using Engine::ImageBlock;
using Engine::Length;
using Engine::LogLevel;
using Engine::Scene;
using Engine::SceneObject;
using Engine::UiAlignment;
using Engine::UiBlock;
using Engine::UiMargins;
using Engine::VerticalAlignment;
using Vostrel::Scripts::ReferenceValue::Float01Ref;
using Vostrel::Scripts::ReferenceValue::FloatRef;
using Vostrel::Scripts::ReferenceValue::IntRef;
using Vostrel::Scripts::ReferenceValue::RefValue;
using Vostrel::Scripts::UI::VostrelProgressBar;
using IconType = VostrelProgressBar::IconType;
using Source = VostrelProgressBar::ProgressSource;

namespace {

// Root > Bar (1000 x 100 reference pixels) > Background > Fill (left-aligned), and Bar > Icon.
// On the default headless screen one reference pixel is one screen pixel.
class VostrelProgressBarTest : public TestSupport::AppFixture {
protected:
    // The fill can be made a plain block instead of an image, for the case where the bar has
    // nothing it can draw on.
    VostrelProgressBar* LoadBar(bool radial = false, Source source = Source::Manual, RefValue* reference = nullptr,
                                bool imageFill = true) {
        LoadScene([&](Scene& s) {
            SceneObject* root = s.CreateObject("Root");
            root->AddComponent<Engine::UiRoot>();
            SceneObject* bar = s.CreateObject("Bar", root);
            bar->AddComponent<UiBlock>()->SetSize({Length::Fixed(1000), Length::Fixed(100)});
            Background = s.CreateObject("Background", bar)->AddComponent<ImageBlock>();
            // With no margin at the left and right the background is as wide as the bar, 1000
            // pixels, and the fill's percentages refer to that width.
            Background->SetMargins({Length::Zero(), Length::Zero(), Length::Fixed(5), Length::Fixed(5)});
            SceneObject* fill = s.CreateObject("Fill", &Background->Object());
            if (imageFill) {
                auto* image = fill->AddComponent<ImageBlock>();
                image->SetRadialFillEnabled(radial);
                FillBlock = image;
            } else {
                FillBlock = fill->AddComponent<UiBlock>();
            }
            FillBlock->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Center});
            Icon = s.CreateObject("Icon", bar)->AddComponent<ImageBlock>();
            Icon->SetSize({Length::Fixed(80), Length::Fixed(80)});
            Bar = bar->AddComponent<VostrelProgressBar>();
            // Source and reference are set while the scene is composed, so they are in place when
            // the bar is enabled and draws for the first time.
            Bar->Source = source;
            Bar->Reference = reference;
            Bar->Fill = FillBlock;
            Bar->Background = Background;
            Bar->IconImage = Icon;
        });
        return Bar;
    }

    // Null when the bar was loaded with a plain block as its fill.
    ImageBlock* Image() const { return dynamic_cast<ImageBlock*>(FillBlock); }

    VostrelProgressBar* Bar = nullptr;
    UiBlock* FillBlock = nullptr;
    ImageBlock* Background = nullptr;
    ImageBlock* Icon = nullptr;
};

// --- drawing ----------------------------------------------------------------

struct DrawCase {
    const char* Name;
    bool Radial;
    float Progress;
    // Progress times 100, not clamped: 0.3 gives 30 and -0.2 gives -20.
    float Width;  // percent of the parent; 100 when radial
    // Progress clamped to 0..1, times -360: 0.25 gives -90, and 2 gives -360.
    float Angle;  // 360 (untouched) when not radial
    // Width percent of the 1000 pixel background, so 30 percent is 300. A negative percentage is
    // laid out as 0.
    float Pixels;  // the fill's laid-out width
};

// Gives googletest a readable parameter such as "Half: width fill, progress 0.5".
void PrintTo(const DrawCase& c, std::ostream* out) {
    *out << c.Name << ": " << (c.Radial ? "radial" : "width") << " fill, progress " << c.Progress;
}

class ProgressDrawing : public VostrelProgressBarTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(ProgressDrawing, DrawsTheProgressOnTheFill) {
    const DrawCase& c = GetParam();
    LoadBar(c.Radial);
    Bar->SetProgress(c.Progress);
    // The stored progress is never clamped, not even for a radial fill: 2 is reported as 2 while
    // the angle stops at -360.
    EXPECT_EQ(Bar->Progress(), c.Progress);
    EXPECT_TRUE(FillBlock->Size().X.IsPercent());
    EXPECT_FLOAT_EQ(FillBlock->Size().X.Value, c.Width);
    EXPECT_EQ(FillBlock->Size().Y, Length::Percent(100)) << "the other lengths stay";
    EXPECT_EQ(Image()->FillAngle(), c.Angle);
    EXPECT_NEAR(FillBlock->ScreenRect().Width(), c.Pixels, 0.01f);
    // The fill grows from the left, so its left edge stays on the background's whatever its width.
    EXPECT_EQ(FillBlock->ScreenRect().XMin, Background->ScreenRect().XMin);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressDrawing,
    ::testing::Values(DrawCase{"Half", false, 0.5f, 50, 360, 500}, DrawCase{"Third", false, 0.3f, 30, 360, 300},
                      DrawCase{"AboveOneIsNotClamped", false, 1.5f, 150, 360, 1500},
                      DrawCase{"NegativeIsNotClamped", false, -0.2f, -20, 360, 0},
                      DrawCase{"MinusOne", false, -1, -100, 360, 0}, DrawCase{"RadialHalf", true, 0.5f, 100, -180, 1000},
                      DrawCase{"RadialQuarter", true, 0.25f, 100, -90, 1000},
                      DrawCase{"RadialEmpty", true, 0, 100, 0, 1000}, DrawCase{"RadialFull", true, 1, 100, -360, 1000},
                      DrawCase{"RadialAboveOneIsClamped", true, 2, 100, -360, 1000},
                      DrawCase{"RadialNegativeIsClamped", true, -1, 100, 0, 1000}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VostrelProgressBarTest, AFillThatIsNoImageDrawsNothing) {
    LoadBar(false, Source::Manual, nullptr, false);
    Bar->SetProgress(0.4f);
    EXPECT_EQ(Bar->Progress(), 0.4f);
    // The value is stored but the block keeps its full width, because only an image is drawn on. A
    // reset fill is accepted in the same way, and neither logs an error.
    EXPECT_EQ(FillBlock->Size().X, Length::Percent(100));
    Bar->Fill.Reset();
    Bar->SetProgress(0.7f);
    EXPECT_EQ(Bar->Progress(), 0.7f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// --- following a value asset ------------------------------------------------

TEST_F(VostrelProgressBarTest, FollowsANumberAssetWhileEnabled) {
    auto* share = MakeAsset<Float01Ref>("Share");
    auto* amount = MakeAsset<FloatRef>("Amount");
    // Set before loading, so that the first check can tell the value drawn on enabling from a
    // later change.
    share->SetValue(0.25f);
    LoadBar(false, Source::RefValue, share);
    EXPECT_EQ(Bar->Progress(), 0.25f) << "drawn when enabled";
    share->SetValue(0.75f);
    // The change reaches the fill inside SetValue, with no frame in between.
    EXPECT_EQ(FillBlock->Size().X, Length::Percent(75));

    Bar->SetEnabled(false);
    share->SetValue(0.1f);
    EXPECT_EQ(Bar->Progress(), 0.75f);
    // Disabling removes the bar's listener from the asset, which is why the change to 0.1 is not
    // drawn.
    EXPECT_EQ(share->OnValueChanged.Count(), 0u);

    amount->SetValue(1.25f);  // a plain number is not clamped
    // Exchanged while the bar is disabled and not listening, so enabling subscribes to the new
    // asset and reads its value at once.
    Bar->Reference = amount;
    Bar->SetEnabled(true);
    EXPECT_EQ(Bar->Progress(), 1.25f);
    EXPECT_TRUE(Bar->ValidateReference());
}

TEST_F(VostrelProgressBarTest, AManualBarFollowsNothing) {
    auto* share = MakeAsset<Float01Ref>("Share");
    share->SetValue(0.5f);
    LoadBar(false, Source::Manual, share);
    // The asset holds 0.5, but a manual bar neither reads it nor listens to it.
    EXPECT_EQ(Bar->Progress(), 0.0f);
    EXPECT_EQ(share->OnValueChanged.Count(), 0u);
}

TEST_F(VostrelProgressBarTest, AnotherAssetTypeOrNoneKeepsTheProgressWithTheError) {
    struct Case {
        const char* Name;
        RefValue* Reference;
        const char* Error;
    };
    auto* lives = MakeAsset<IntRef>("Lives");
    lives->SetValue(1);
    // The message names the asset, or says null when there is none.
    const Case cases[] = {{"IntRef", lives, "RefValue Lives is not a valid type for VostrelProgressBar"},
                          {"None", nullptr, "RefValue null is not a valid type for VostrelProgressBar"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The error count below covers one case only, so entries of the case before have to go.
        Logs().Clear();
        LoadBar(false, Source::RefValue, c.Reference);
        EXPECT_TRUE(Logs().Has(LogLevel::Error, c.Error));
        // The log entry carries the name of the bar's object, which tells the reader which bar is
        // wired wrongly.
        EXPECT_EQ(Logs().Entries().back().Context, "Bar");
        EXPECT_EQ(Bar->Progress(), 0.0f);
        EXPECT_FALSE(Bar->ValidateReference());
        if (c.Reference) {
            Bar->SetProgress(0.3f);
            lives->SetValue(2);  // checked again at every change
            // One error from loading and one from this change. The bar therefore listens even to
            // an asset it cannot use, and a failed check leaves the progress at 0.3.
            EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
            EXPECT_EQ(Bar->Progress(), 0.3f);
        }
    }
}

// --- icon layout ------------------------------------------------------------

struct IconCase {
    const char* Name;
    IconType Icon;
    bool Shown;
    // The margins expected on the background. A negative one pushes that edge outside the bar by
    // the icon's width of 80.
    Length Left, Right;
    HorizontalAlignment Side;
};

// Adds the enumerator's number to the name, as in "None (0)" if the enumeration starts at zero.
void PrintTo(const IconCase& c, std::ostream* out) { *out << c.Name << " (" << static_cast<int>(c.Icon) << ")"; }

class IconLayout : public VostrelProgressBarTest, public ::testing::WithParamInterface<IconCase> {};

TEST_P(IconLayout, MakesRoomForTheIconOnItsSide) {
    const IconCase& c = GetParam();
    LoadBar();
    // Uneven margins that no case expects, so leftover values would show. Left and right are
    // overwritten, while the two of 5 must survive.
    Background->SetMargins({Length::Fixed(12), Length::Fixed(34), Length::Fixed(5), Length::Fixed(5)});
    Bar->Icon = c.Icon;
    Bar->UpdateIconBackground();
    EXPECT_EQ(Icon->Object().ActiveSelf(), c.Shown);
    EXPECT_EQ(Background->Margins(), (UiMargins{c.Left, c.Right, Length::Fixed(5), Length::Fixed(5)}));
    // Without an icon to show, the alignment falls back to the centre.
    EXPECT_EQ(Icon->Alignment(), (UiAlignment{c.Side, VerticalAlignment::Center}));
    if (c.Shown) {
        // Laid out: the icon sits at the bar's edge, the background reaches 80 pixels past it.
        const Engine::UiRect bar = Bar->Object().GetComponent<UiBlock>()->ScreenRect();
        const Engine::UiRect icon = Icon->ScreenRect();
        const Engine::UiRect background = Background->ScreenRect();
        if (c.Side == HorizontalAlignment::Left) {
            EXPECT_EQ(icon.XMin, bar.XMin);
            // A margin of -80 moves the left edge 80 pixels beyond the bar's; the right side below
            // mirrors this.
            EXPECT_EQ(background.XMin, bar.XMin - 80);
        } else {
            EXPECT_EQ(icon.XMax, bar.XMax);
            EXPECT_EQ(background.XMax, bar.XMax + 80);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IconLayout,
    ::testing::Values(IconCase{"None", IconType::None, false, Length::Zero(), Length::Zero(), HorizontalAlignment::Center},
                      IconCase{"Left", IconType::Left, true, Length::Fixed(-80), Length::Zero(), HorizontalAlignment::Left},
                      IconCase{"Right", IconType::Right, true, Length::Zero(), Length::Fixed(-80),
                               HorizontalAlignment::Right}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(VostrelProgressBarTest, AnIconTypeOutOfRangeIsAnErrorAtTheCaller) {
    LoadBar();
    // Hidden beforehand, so that finding it active afterwards proves the call changed the
    // visibility before it failed.
    Icon->Object().SetActive(false);
    const UiMargins before = Background->Margins();
    // A value that matches none of the icon types the bar handles.
    Bar->Icon = static_cast<IconType>(7);
    Engine::ResponseList clicked;
    // Calling through a response list shows how the failure reaches a caller: Invoke returns
    // normally and the error is found in the log.
    clicked.Add(Bar, &VostrelProgressBar::UpdateIconBackground);
    clicked.Invoke();
    EXPECT_TRUE(Logs().Has(LogLevel::Error, VostrelProgressBar::ICON_TYPE_OUT_OF_RANGE));
    EXPECT_TRUE(Icon->Object().ActiveSelf()) << "the visibility is set first";
    // The failure comes before the margins are touched.
    EXPECT_EQ(Background->Margins(), before);
}

}  // namespace
