// Where blocks land, in screen pixels, for fixed and percentage lengths on two screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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

struct BlockCase {
    std::string Name;
    std::function<void(UiBlock&)> Setup;
    UiRect OnPhone;
    UiRect OnWide;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.Name; }

// The parent: on the phone x 310.5..931.5, y 844..1844; on the wide screen
// x 1242..3726, y 844..1844 in reference pixels (screen pixels are half).
const BlockCase BLOCK_CASES[] = {
    {"FixedSizeAlignedLeftBottom",
     [](UiBlock& b) {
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
    const auto& [c, screen] = GetParam();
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

INSTANTIATE_TEST_SUITE_P(Cases, UiBlockLayout, ::testing::Combine(::testing::ValuesIn(BLOCK_CASES), ::testing::Values(PHONE, WIDE)),
                         [](const auto& info) {
                             return std::get<0>(info.param).Name + "_" + std::get<1>(info.param).Name;
                         });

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
    parentBlock->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    // The parent (621 x 1000 about (621, 1344)) halves about its centre; the
    // child in its lower-left corner halves with it.
    EXPECT_EQ(parentBlock->ScreenRect(), (UiRect{465.75f, 1094, 776.25f, 1594}));
    EXPECT_EQ(child->ScreenRect(), (UiRect{465.75f, 1094, 515.75f, 1144}));
}

TEST_F(UiBlockTest, AnUnknownAlignmentIsRefusedWithAnErrorAndCentred) {
    UiBlock* block = nullptr;
    LoadScene([&](Scene& s) { block = UiLayoutTest::BuildParent(s)->GetComponent<UiBlock>(); });
    block->SetAlignment({static_cast<HorizontalAlignment>(7), VerticalAlignment::Top});
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "UI alignment value out of range"));
    EXPECT_EQ(block->Alignment().Horizontal, HorizontalAlignment::Center);
    EXPECT_EQ(block->Alignment().Vertical, VerticalAlignment::Top);
}

}  // namespace
