// Where blocks land, in screen pixels, for fixed and percentage lengths on two screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/UI/UiBlock.h"
#include "Engine/UI/UiSystem.h"
#include "Support/AppFixture.h"
#include "UiLayoutSupport.h"

using namespace Engine;
using UiLayoutTest::PHONE;
using UiLayoutTest::ScreenSize;
using UiLayoutTest::WIDE;

namespace {

// Checks where UI blocks land, first one by one and then placed in a row or column by their
// parent. Each table row holds a setup function and the expected edges, worked out by hand from
// the parent's rectangle; a parameterised test builds the scene, applies the setup and compares
// within a small tolerance. Single blocks run on both screens through ScreenRect, while rows and
// columns run on the phone through LocalRect. The last tests cover scaling and the refusal of enum
// values out of range.
struct BlockCase {
    std::string Name;
    std::function<void(UiBlock&)> Setup;
    UiRect OnPhone;
    UiRect OnWide;
};

// Lets googletest print the case by name; it has no readable form for the setup function.
void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.Name; }

// The parent: on the phone x 310.5..931.5, y 844..1844; on the wide screen
// x 1242..3726, y 844..1844 in reference pixels (screen pixels are half).
const BlockCase BLOCK_CASES[] = {
    {"FixedSizeAlignedLeftBottom",
     [](UiBlock& b) {
         // Fixed lengths are reference pixels: 200 wide from 310.5 to 510.5 on the phone, but from
         // 621 to 721 on the wide screen, where two of them make one screen pixel.
         b.SetSize(Length3::Fixed(200, 100));
         b.SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
     },
     {310.5f, 844, 510.5f, 944}, {621, 422, 721, 472}},
    {"PercentSizeCentred", [](UiBlock& b) { b.SetSize(Length3::Percent(50, 25)); },
     {465.75f, 1219, 776.25f, 1469}, {931.5f, 609.5f, 1552.5f, 734.5f}},
    {"PercentAndFixedMarginsShrinkTheSpace",
     [](UiBlock& b) { b.SetMargins({Length::Percent(10), Length::Fixed(40), {}, {}}); },
     {372.6f, 844, 891.5f, 1844}, {745.2f, 422, 1843, 922}},
    {"FixedOffsetFromTheTopRight",
     [](UiBlock& b) {
         b.SetSize(Length3::Fixed(200, 100));
         b.SetAlignment({HorizontalAlignment::Right, VerticalAlignment::Top});
         // The offset is added after alignment, with positive values pointing right and up, so
         // this moves the block inward from the corner: the right edge is 931.5 - 20 = 911.5.
         b.SetPosition(Length3::Fixed(-20, -30));
     },
     {711.5f, 1714, 911.5f, 1814}, {1753, 857, 1853, 907}},
    {"PercentPositionFromTheCentre", [](UiBlock& b) { b.SetPosition(Length3::Percent(-25, -40)); },
     {155.25f, 444, 776.25f, 1444}, {310.5f, 222, 1552.5f, 722}},
    {"NegativeMarginGrowsOutward", [](UiBlock& b) { b.SetMargins({Length::Fixed(-80), {}, {}, {}}); },
     {230.5f, 844, 931.5f, 1844}, {581, 422, 1863, 922}},
    {"NegativeAndNaNSizesCollapse",
     [](UiBlock& b) { b.SetSize({Length::Percent(-20), Length::Fixed(std::nanf(""))}); },
     {621, 1344, 621, 1344}, {1242, 672, 1242, 672}},
};

class UiBlockLayout : public TestSupport::AppFixture,
                      public ::testing::WithParamInterface<std::tuple<BlockCase, ScreenSize>> {};

TEST_P(UiBlockLayout, LandsOnItsScreenRectangle) {
    const auto& c = std::get<0>(GetParam());
    const auto& screen = std::get<1>(GetParam());
    Screen::SetSize(screen.Width, screen.Height);
    UiBlock* block = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject* parent = UiLayoutTest::BuildParent(s);
        block = s.CreateObject("Block", parent)->AddComponent<UiBlock>();
        c.Setup(*block);
    });
    const UiRect expected = screen.Name == PHONE.Name ? c.OnPhone : c.OnWide;
    const UiRect r = block->ScreenRect();
    EXPECT_NEAR(r.XMin, expected.XMin, 1e-3f) << r;
    EXPECT_NEAR(r.YMin, expected.YMin, 1e-3f) << r;
    EXPECT_NEAR(r.XMax, expected.XMax, 1e-3f) << r;
    EXPECT_NEAR(r.YMax, expected.YMax, 1e-3f) << r;
}

// Every case runs on both screens; the generated name joins the two, so each pair needs a name of
// its own.
INSTANTIATE_TEST_SUITE_P(Cases, UiBlockLayout, ::testing::Combine(::testing::ValuesIn(BLOCK_CASES), ::testing::Values(PHONE, WIDE)),
                         [](const auto& info) {
                             return std::get<0>(info.param).Name + "_" + std::get<1>(info.param).Name;
                         });

// --- rows and columns ---

struct FlowCase {
    std::string Name;
    // Direction in which the parent lines up its children; it also decides which edge Starts
    // refers to.
    UiFlow Flow;
    UiJustify Justify;
    Length Spacing;
    // Runs on the finished children after the scene has loaded; cases without changes pass
    // NO_TWEAK.
    std::function<void(std::vector<UiBlock*>&)> Tweak;
    // The free space in a row is 621 - 300 = 321. Centring puts half of it, 160.5, in front;
    // SpaceBetween makes two gaps of 160.5; SpaceEvenly makes four of 80.25, so the first child
    // starts at 390.75. A 10% spacing is 62.1.
    std::vector<float> Starts;  // left edges (row) or top edges (column) of the three children
};

void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.Name; }

// A callable that does nothing, as calling an empty std::function would throw.
const auto NO_TWEAK = [](std::vector<UiBlock*>&) {};

// Three 100 x 50 children in the phone's parent (x 310.5..931.5, y 844..1844).
const FlowCase FLOW_CASES[] = {
    {"RowPackedAtTheStart", UiFlow::Row, UiJustify::Start, {}, NO_TWEAK, {310.5f, 410.5f, 510.5f}},
    {"RowWithAPercentSpacing", UiFlow::Row, UiJustify::Start, Length::Percent(10), NO_TWEAK, {310.5f, 472.6f, 634.7f}},
    {"RowCentred", UiFlow::Row, UiJustify::Center, {}, NO_TWEAK, {471, 571, 671}},
    {"RowAtTheEnd", UiFlow::Row, UiJustify::End, {}, NO_TWEAK, {631.5f, 731.5f, 831.5f}},
    {"RowWithTheSpaceBetween", UiFlow::Row, UiJustify::SpaceBetween, {}, NO_TWEAK, {310.5f, 571, 831.5f}},
    {"RowWithEvenSpace", UiFlow::Row, UiJustify::SpaceEvenly, {}, NO_TWEAK, {390.75f, 571, 751.25f}},
    {"RowKeepsMarginsAndOffsets", UiFlow::Row, UiJustify::Start, {},
     [](std::vector<UiBlock*>& b) {
         // A margin takes room in the row and pushes the next child: 310.5 + 100 + 20 + 100 =
         // 530.5.
         b[1]->SetMargins({Length::Fixed(20), {}, {}, {}});
         // A position offset moves only this child, to 410.5 + 20 + 5 = 435.5, and leaves its
         // neighbour where it was.
         b[1]->SetPosition(Length3::Fixed(5, 0));
     },
     {310.5f, 435.5f, 530.5f}},
    {"InactiveChildTakesNoPlace", UiFlow::Row, UiJustify::Start, {},
     [](std::vector<UiBlock*>& b) { b[1]->Object().SetActive(false); }, {310.5f, 0, 410.5f}},
    {"ColumnFromTheTop", UiFlow::Column, UiJustify::Start, Length::Fixed(10), NO_TWEAK, {1844, 1784, 1724}},
};

class UiBlockFlow : public TestSupport::AppFixture, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(UiBlockFlow, PlacesTheChildrenOneAfterAnother) {
    const FlowCase& c = GetParam();
    Screen::SetSize(PHONE.Width, PHONE.Height);
    std::vector<UiBlock*> children;
    LoadScene([&](Scene& s) {
        SceneObject* parent = UiLayoutTest::BuildParent(s);
        auto* p = parent->GetComponent<UiBlock>();
        p->SetChildFlow(c.Flow);
        p->SetChildJustify(c.Justify);
        p->SetChildSpacing(c.Spacing);
        for (int i = 0; i < 3; ++i) {
            children.push_back(s.CreateObject("Child", parent)->AddComponent<UiBlock>());
            children.back()->SetSize(Length3::Fixed(100, 50));
        }
    });
    // Applied to live blocks, so the rectangles read below have to reflect changes made after
    // loading.
    c.Tweak(children);
    for (std::size_t i = 0; i < 3; ++i) {
        if (!children[i]->Object().ActiveInHierarchy()) continue;  // not laid out at all
        const UiRect r = children[i]->LocalRect();
        const bool row = c.Flow == UiFlow::Row;
        EXPECT_NEAR(row ? r.XMin : r.YMax, c.Starts[i], 1e-3f) << "child " << i << " " << r;
        // Across the flow the children keep their own (centred) alignment.
        EXPECT_NEAR(row ? r.Center().y : r.Center().x, row ? 1344.0f : 621.0f, 1e-3f) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UiBlockFlow, ::testing::ValuesIn(FLOW_CASES),
                         [](const auto& info) { return info.param.Name; });

class UiBlockTest : public TestSupport::AppFixture {};

TEST_F(UiBlockTest, TheLocalScaleShrinksTheBlockAndItsChildrenAboutTheBlocksCentre) {
    Screen::SetSize(PHONE.Width, PHONE.Height);
    UiBlock* parentBlock = nullptr;
    UiBlock* child = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject* parent = UiLayoutTest::BuildParent(s);
        parentBlock = parent->GetComponent<UiBlock>();
        child = s.CreateObject("Child", parent)->AddComponent<UiBlock>();
        child->SetSize(Length3::Fixed(100, 100));
        child->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
    });
    // Scaling acts about the centre (621, 1344). The child's right edge lies at 410.5 before it,
    // 210.5 left of the centre, and lands 105.25 left of it, at 515.75.
    parentBlock->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The parent (621 x 1000 about (621, 1344)) halves about its centre; the
    // child in its lower-left corner halves with it.
    EXPECT_EQ(parentBlock->ScreenRect(), (UiRect{465.75f, 1094, 776.25f, 1594}));
    EXPECT_EQ(child->ScreenRect(), (UiRect{465.75f, 1094, 515.75f, 1144}));
}

TEST_F(UiBlockTest, AnUnknownFlowIsRefusedWithAnErrorAndTheOldOneKept) {
    UiBlock* block = nullptr;
    LoadScene([&](Scene& s) { block = UiLayoutTest::BuildParent(s)->GetComponent<UiBlock>(); });
    block->SetChildFlow(UiFlow::Row);
    // Casts of this kind can carry any number, so the setter checks the range and leaves the
    // earlier Row in place.
    block->SetChildFlow(static_cast<UiFlow>(3));
    block->SetChildJustify(static_cast<UiJustify>(-1));
    EXPECT_EQ(block->ChildFlow(), UiFlow::Row);
    EXPECT_EQ(block->ChildJustify(), UiJustify::Start);
    // One error for each refused call; the valid SetChildFlow before them logs none.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "UI flow value out of range"));
}

TEST_F(UiBlockTest, AnUnknownAlignmentIsRefusedWithAnErrorAndCentred) {
    UiBlock* block = nullptr;
    LoadScene([&](Scene& s) { block = UiLayoutTest::BuildParent(s)->GetComponent<UiBlock>(); });
    // The axes are checked separately: the bad horizontal value falls back to Center, while the
    // valid Top is still applied.
    block->SetAlignment({static_cast<HorizontalAlignment>(7), VerticalAlignment::Top});
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "UI alignment value out of range"));
    EXPECT_EQ(block->Alignment().Horizontal, HorizontalAlignment::Center);
    EXPECT_EQ(block->Alignment().Vertical, VerticalAlignment::Top);
}

}  // namespace
