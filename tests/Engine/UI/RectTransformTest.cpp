// Anchored rectangles of the screen-space layer, in screen pixels, on two screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScreenImage.h"
#include "Support/AppFixture.h"
#include "UiLayoutSupport.h"

using namespace Engine;
using UiLayoutTest::PHONE;
using UiLayoutTest::ScreenSize;
using UiLayoutTest::WIDE;

namespace {

// Checks that anchors, pivot, position and size delta put a rectangle on the right screen pixels.
// A case gives a setup function and the rectangles expected on two screens; the test sets the
// screen size, builds the shared parent, applies the setup to a child and reads ScreenRect back.
// On the phone one reference pixel is one screen pixel, on the wide screen it is half of one. A
// separate test covers an image placed directly below the UI root.
struct AnchorCase {
    std::string Name;
    std::function<void(RectTransform&)> Setup;
    UiRect OnPhone;
    UiRect OnWide;
    Vector2 RectSizeOnPhone;
};

// Found by googletest through the argument's namespace, so a failing case is printed by its name
// instead of as raw bytes.
void PrintTo(const AnchorCase& c, std::ostream* os) { *os << c.Name; }

// The parent: on the phone x 310.5..931.5, y 844..1844 (621 x 1000); on the
// wide screen x 1242..3726, y 844..1844 reference pixels (2484 x 1000).
const AnchorCase ANCHOR_CASES[] = {
    {"DefaultsCentreAHundredSquare", [](RectTransform&) {}, {571, 1294, 671, 1394}, {1217, 647, 1267, 697}, {100, 100}},
    {"StretchedWithANegativeSizeDelta",
     [](RectTransform& r) {
         r.SetAnchors({0, 0}, {1, 1});
         // With stretched anchors the size is the parent's size plus the delta: 621 - 20 = 601 by
         // 1000 - 40 = 960. The centred pivot splits the loss evenly, so the left edge is 310.5 +
         // 10 = 320.5.
         r.SetSizeDelta({-20, -40});
     },
     {320.5f, 864, 921.5f, 1824}, {626, 432, 1858, 912}, {601, 960}},
    {"AnchoredAtTheLowerLeftCorner",
     [](RectTransform& r) {
         r.SetAnchors({0, 0}, {0, 0});
         r.SetPivot({0, 0});
         // Offset of the pivot from the anchor, here corner to corner: 310.5 + 50 = 360.5 on the
         // phone, (1242 + 50) / 2 = 646 on the wide screen.
         r.SetAnchoredPosition({50, 60});
     },
     {360.5f, 904, 460.5f, 1004}, {646, 452, 696, 502}, {100, 100}},
    {"AnchoredAtTheUpperRightCorner",
     [](RectTransform& r) {
         r.SetAnchors({1, 1}, {1, 1});
         r.SetPivot({1, 1});
         // Positive is right and up, so negative values move inward from the upper right corner:
         // 931.5 - 10 = 921.5 is the right edge.
         r.SetAnchoredPosition({-10, -10});
     },
     {821.5f, 1734, 921.5f, 1834}, {1808, 867, 1858, 917}, {100, 100}},
};

class RectTransformLayout : public TestSupport::AppFixture,
                            public ::testing::WithParamInterface<std::tuple<AnchorCase, ScreenSize>> {};

TEST_P(RectTransformLayout, LandsOnItsScreenRectangle) {
    const auto& c = std::get<0>(GetParam());
    const auto& screen = std::get<1>(GetParam());
    Screen::SetSize(screen.Width, screen.Height);
    // Filled in by the scene builder and read once LoadScene has returned.
    RectTransform* rect = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject* parent = UiLayoutTest::BuildParent(s);
        rect = s.CreateObject("Rect", parent)->AddComponent<RectTransform>();
        c.Setup(*rect);
    });
    const UiRect expected = screen.Name == PHONE.Name ? c.OnPhone : c.OnWide;
    const UiRect r = rect->ScreenRect();
    EXPECT_NEAR(r.XMin, expected.XMin, 1e-3f) << r;
    EXPECT_NEAR(r.YMin, expected.YMin, 1e-3f) << r;
    EXPECT_NEAR(r.XMax, expected.XMax, 1e-3f) << r;
    EXPECT_NEAR(r.YMax, expected.YMax, 1e-3f) << r;
    // RectSize is in reference pixels and follows the parent when stretched, so the wide screen
    // would give other numbers, such as 2484 - 20 across.
    if (screen.Name == PHONE.Name) {
        EXPECT_EQ(rect->RectSize(), c.RectSizeOnPhone);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RectTransformLayout,
                         ::testing::Combine(::testing::ValuesIn(ANCHOR_CASES), ::testing::Values(PHONE, WIDE)),
                         [](const auto& info) {
                             // Test names must be unique and may hold only letters, digits and
                             // underscores, so case and screen names have to keep to that.
                             return std::get<0>(info.param).Name + "_" + std::get<1>(info.param).Name;
                         });

class RectTransformTest : public TestSupport::AppFixture {};

TEST_F(RectTransformTest, AScreenImageRightBelowTheRootCoversTheWholeScreenInReferencePixels) {
    Screen::SetSize(WIDE.Width, WIDE.Height);
    ScreenImage* image = nullptr;
    LoadScene([&](Scene& s) {
        SceneObject* root = s.CreateObject("Root");
        root->AddComponent<UiRoot>();
        image = s.CreateObject("Overlay", root)->AddComponent<ScreenImage>();
    });
    EXPECT_EQ(image->ScreenRect(), (UiRect{0, 0, 2484, 1344}));
    // Twice the screen rectangle in each direction, as a reference pixel is half a screen pixel
    // here.
    EXPECT_EQ(image->RectSize(), (Vector2{4968, 2688}));
    EXPECT_TRUE(image->BlocksInput());
}

}  // namespace
