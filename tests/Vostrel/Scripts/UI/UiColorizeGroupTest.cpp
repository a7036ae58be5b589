// Colour groups handing their colour down to the colouring components they own.
#include <gtest/gtest.h>

#include "Engine/UI/ImageBlock.h"
#include "Support/AppFixture.h"
#include "Support/ColorMatchers.h"
#include "UiKitScene.h"
#include "Vostrel/Scripts/Extensions/ColorExtensions.h"
#include "Vostrel/Scripts/UI/UIColorize.h"
#include "Vostrel/Scripts/UI/UiColorizeGradient.h"
#include "Vostrel/Scripts/UI/UiColorizeGroup.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"
#include "Vostrel/Scripts/Utilities/VostrelColors.h"

using namespace Engine;
using TestSupport::ColorNear;
using Vostrel::Scripts::Extensions::ColorExtensions;
using Vostrel::Scripts::UI::UIColorize;
using Vostrel::Scripts::UI::UiColorizeGradient;
using Vostrel::Scripts::UI::UiColorizeGroup;
using Vostrel::Scripts::UI::VostrelButton;
using Vostrel::Scripts::Utilities::VostrelColors;

namespace {

Color Shaded(Color c, float shade) { return ColorExtensions::GetShadedColor(c, shade); }

// Outer group (red) > Plain (shade 1), Ignoring (green, ignores groups),
// Gradient (shade -2, alpha 0.5), Hidden (inactive), Inner group (purple) >
// Deep > Deeper (a colouring two levels below the nested group).
class UiColorizeGroupTest : public TestSupport::AppFixture {
protected:
    // Colours, shades and flags are set before the first frame, in which the groups hand their
    // colours down; that frame is run here, so tests start from coloured blocks. innerFirst
    // changes just the order in which the two groups are added, not the hierarchy.
    void Load(bool innerFirst) {
        LoadScene([&](Scene& s) {
            UiKitTest::UiKitScene ui(s);
            SceneObject* outer = s.CreateObject("Outer", ui.Root());
            SceneObject* inner = s.CreateObject("Inner", outer);
            SceneObject* deep = s.CreateObject("Deep", inner);
            // The group whose components come first has its first frame first.
            if (innerFirst) Inner = inner->AddComponent<UiColorizeGroup>();
            Outer = outer->AddComponent<UiColorizeGroup>();
            if (!innerFirst) Inner = inner->AddComponent<UiColorizeGroup>();
            Outer->UiColor = VostrelColors::Red();
            Inner->UiColor = VostrelColors::Purple();
            Plain = Colorize(s, "Plain", outer, 1);
            Ignoring = Colorize(s, "Ignoring", outer, 0);
            Ignoring->IgnoreGroup = true;
            Ignoring->UiColor = VostrelColors::Green();
            SceneObject* gradientObject = s.CreateObject("Gradient", outer);
            GradientBlock = gradientObject->AddComponent<ImageBlock>();
            // The gradient gets a shape of its own here, so a test can tell that colouring
            // replaces the colour alone.
            GradientBlock->SetRadialGradient({true, Color::White(), {0.3f, 0.7f}, 0.25f, 45});
            Gradient = gradientObject->AddComponent<UiColorizeGradient>();
            Gradient->Alpha = 0.5f;
            Hidden = Colorize(s, "Hidden", outer, -1);
            // Deactivated before the first frame, so it is already inactive when the groups first
            // apply.
            Hidden->Object().SetActive(false);
            Deeper = Colorize(s, "Deeper", deep, 0);
        });
        RunFrames(1);
    }
    // The ImageBlock is what the UIColorize paints, and BlockColour reads it back. A shade of 0
    // leaves the colour as it is.
    static UIColorize* Colorize(Scene& s, const std::string& name, SceneObject* parent, float shade) {
        SceneObject* o = s.CreateObject(name, parent);
        o->AddComponent<ImageBlock>();
        auto* c = o->AddComponent<UIColorize>();
        c->Shade = shade;
        return c;
    }
    // This is the painted colour, with the shade applied, whereas UiColor holds the colour before
    // shading.
    static Color BlockColour(const UIColorize& c) { return c.Object().GetComponent<ImageBlock>()->GetColor(); }

    UiColorizeGroup* Outer = nullptr;
    UiColorizeGroup* Inner = nullptr;
    UIColorize* Plain = nullptr;
    UIColorize* Ignoring = nullptr;
    UIColorize* Hidden = nullptr;
    UIColorize* Deeper = nullptr;
    UiColorizeGradient* Gradient = nullptr;
    ImageBlock* GradientBlock = nullptr;
};

class GroupOrder : public UiColorizeGroupTest, public ::testing::WithParamInterface<bool> {};

// Outer must stop at the nested group: Deeper takes purple from Inner although it lies below Outer
// too, even when Inner applies first and Outer could paint over it. Plain has shade 1, so its
// UiColor is plain red while its block shows the shaded red.
TEST_P(GroupOrder, EachGroupColoursWhatItOwnsWhicheverFirstFrameComesFirst) {
    Load(GetParam());
    EXPECT_EQ(Plain->UiColor, VostrelColors::Red());
    EXPECT_TRUE(ColorNear(BlockColour(*Plain), Shaded(VostrelColors::Red(), 1)));
    EXPECT_EQ(Hidden->UiColor, VostrelColors::Red());  // inactive ones too
    EXPECT_EQ(Ignoring->UiColor, VostrelColors::Green());
    EXPECT_EQ(BlockColour(*Ignoring), VostrelColors::Green());
    EXPECT_EQ(Deeper->UiColor, VostrelColors::Purple());
    EXPECT_TRUE(ColorNear(BlockColour(*Deeper), VostrelColors::Purple()));
    // Inner is counted once as a child group in either order.
    EXPECT_EQ(Outer->ChildGroups().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, GroupOrder, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "InnerGroupFirst" : "OuterGroupFirst"; });

TEST_F(UiColorizeGroupTest, AGradientTakesItsOwnAlphaAndKeepsItsShapeWhileAColourisedBlockIsOpaque) {
    Load(false);
    // Shading comes first and the gradient's own Alpha then replaces the alpha of the result, so
    // 0.5 is expected whatever the shading left there.
    Color expected = Shaded(VostrelColors::Red(), -2);
    expected.a = 0.5f;
    const RadialGradient g = GradientBlock->GetRadialGradient();
    EXPECT_TRUE(ColorNear(g.Color, expected));
    EXPECT_TRUE(g.Enabled);
    EXPECT_EQ(g.Centre, (Vector2{0.3f, 0.7f}));
    EXPECT_EQ(g.Radius, 0.25f);
    EXPECT_EQ(g.Rotation, 45.0f);
    // The 0.2 must not reach the block: a UIColorize paints it with alpha 1.
    Plain->UiColor = {1, 0, 0, 0.2f};
    Plain->ApplyColor();
    EXPECT_EQ(BlockColour(*Plain).a, 1.0f);
}

TEST_F(UiColorizeGroupTest, ALaterColourReachesTheElementsOnlyWhenTheGroupAppliesAgain) {
    Load(false);
    Outer->UiColor = VostrelColors::Orange();
    // Two frames pass without effect, since a group does not watch its UiColor. ApplyColors then
    // repaints what Outer owns, and Deeper keeps the purple of Inner.
    RunFrames(2);
    EXPECT_EQ(Plain->UiColor, VostrelColors::Red());
    Outer->ApplyColors();
    EXPECT_TRUE(ColorNear(BlockColour(*Plain), Shaded(VostrelColors::Orange(), 1)));
    EXPECT_EQ(Deeper->UiColor, VostrelColors::Purple());
}

TEST_F(UiColorizeGroupTest, AColouriserWithoutABlockDoesNothing) {
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        // No ImageBlock is added, so ApplyColor has nothing to paint and must return without
        // logging an error.
        Plain = s.CreateObject("Bare", ui.Root())->AddComponent<UIColorize>();
    });
    Plain->ApplyColor();
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// ApplyAuthoringColors adds a UiColorizeGroup to the button and has it paint at once: the label,
// with shade 0, is exactly turquoise before any frame runs. With Colorize off the same call
// removes the group again.
TEST_F(UiColorizeGroupTest, TheButtonsAuthoringColoursMakeOrRemoveItsGroup) {
    VostrelButton* button = nullptr;
    UIColorize* label = nullptr;
    LoadScene([&](Scene& s) {
        UiKitTest::UiKitScene ui(s);
        SceneObject* o = ui.Widget("Button");
        button = o->AddComponent<VostrelButton>();
        label = Colorize(s, "Face", o, 0);
    });
    button->UiColor = VostrelColors::Turquoise();
    button->ApplyAuthoringColors();
    auto* group = button->Object().GetComponent<UiColorizeGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->UiColor, VostrelColors::Turquoise());
    EXPECT_EQ(BlockColour(*label), VostrelColors::Turquoise());

    button->Colorize = false;
    button->ApplyAuthoringColors();
    // A frame is run before looking, so a removal that is carried out only during the frame also
    // counts.
    RunFrames(1);
    EXPECT_EQ(button->Object().GetComponent<UiColorizeGroup>(), nullptr);
}

}  // namespace
