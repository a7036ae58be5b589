// The UI as a whole: hit testing through clip masks and input blockers,
// layout only after changes, gestures reaching the block that took the press,
// and presses on the UI never reaching the colliders behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Input/Screen.h"
#include "Engine/UI/ClipMask.h"
#include "Engine/UI/ImageBlock.h"
#include "Engine/UI/Interactable.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/ScreenImage.h"
#include "Engine/UI/TextBlock.h"
#include "Engine/UI/UiRoot.h"
#include "Engine/UI/UiSystem.h"
#include "Support/AppFixture.h"
#include "Support/GarageScene.h"
#include "Support/PointerDriver.h"

using namespace Engine;

namespace {

// On the phone screen (one reference pixel per pixel):
//   Panel   600 x 600 in the middle: x 321..921, y 1044..1644, clipping its children;
//   Button  200 x 200 at the panel's right edge, pushed 100 out: x 821..1021, y 1244..1444;
//   Label   a text over the whole button (lets the pointer through);
//   Overlay a full-screen image over everything, not blocking at first.
struct Ui {
    // These pointers stay null until BuildUi fills them while a scene loads, so a test has to call
    // Load() before it reads any of them.
    UiRoot* Root = nullptr;
    ImageBlock* Panel = nullptr;
    ClipMask* Mask = nullptr;
    ImageBlock* Button = nullptr;
    TextBlock* Label = nullptr;
    ScreenImage* Overlay = nullptr;
};

// The creation order fixes the stacking. Children of one parent are drawn in the order they were
// made, and a child after its parent, which gives Panel, Button, Label, Overlay from back to
// front.
Ui BuildUi(Scene& s) {
    Ui ui;
    SceneObject* root = s.CreateObject("Root");
    ui.Root = root->AddComponent<UiRoot>();
    SceneObject* panel = s.CreateObject("Panel", root);
    ui.Panel = panel->AddComponent<ImageBlock>();
    ui.Panel->SetSize(Length3::Fixed(600, 600));
    ui.Mask = panel->AddComponent<ClipMask>();
    SceneObject* button = s.CreateObject("Button", panel);
    ui.Button = button->AddComponent<ImageBlock>();
    ui.Button->SetSize(Length3::Fixed(200, 200));
    // Right alignment puts the button's right edge on the panel's, at 921. The offset of 100 below
    // then moves it to 1021, so half of the 200 pixel width hangs outside the panel and the clip
    // mask has something to cut off.
    ui.Button->SetAlignment({HorizontalAlignment::Right, VerticalAlignment::Center});
    ui.Button->SetPosition(Length3::Fixed(100, 0));
    ui.Label = s.CreateObject("Label", button)->AddComponent<TextBlock>("Buy");
    ui.Overlay = s.CreateObject("Overlay", root)->AddComponent<ScreenImage>();
    // Left blocking, the overlay would take every press on the screen, and no test could reach the
    // blocks under it without first changing it.
    ui.Overlay->SetBlocksInput(false);
    return ui;
}

// This x lies inside both the button (821..1021) and the panel (321..921), so the clip mask lets
// it through. 980 in the next constant is inside the button only.
constexpr Vector2 ON_BUTTON{870, 1344};
constexpr Vector2 BUTTON_OVERHANG{980, 1344};  // the part of the button outside the panel
// Inside the panel, but left of the button's 821 and below its lowest y of 1244.
constexpr Vector2 ON_PANEL{400, 1100};
constexpr Vector2 NOWHERE{100, 100};

// Loading is left to each test, because the subtree tests below share this fixture but load a
// different tree.
class UiSystemTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The coordinates in this file hold only at this size, where one reference pixel is one
        // screen pixel, so it is set before any scene is loaded.
        Screen::SetSize(1242, 2688);
    }
    void Load() {
        LoadScene([this](Scene& s) { U = BuildUi(s); });
    }
    // A miss becomes the text "none", so the tables can state hits and misses alike as plain
    // strings.
    static std::string NameAt(Vector2 p) {
        UiElement* e = UiSystem::HitTest(p);
        return e ? e->Object().Name() : "none";
    }
    Ui U;
};

// --- hit testing ---

struct HitCase {
    std::string Name;
    // Runs after the scene is loaded and before the hit test, so it changes a finished UI and not
    // the way it is built.
    std::function<void(Ui&)> Setup;
    Vector2 Point;
    std::string Expected;
};

void PrintTo(const HitCase& c, std::ostream* os) { *os << c.Name; }

// The overhang cases come as a set: the same point misses with the mask on, and hits the button
// once clipping is off or the mask is disabled. In the last case the button shrinks from 200 to
// 100 pixels wide. The point at x 830 is only 9 pixels inside the old left edge of 821, so it now
// falls through to the panel.
const HitCase HIT_CASES[] = {
    {"ButtonInsideThePanel", [](Ui&) {}, ON_BUTTON, "Button"},
    {"ButtonOverhangIsClippedAway", [](Ui&) {}, BUTTON_OVERHANG, "none"},
    {"PanelAroundTheButton", [](Ui&) {}, ON_PANEL, "Panel"},
    {"NothingOutsideTheBlocks", [](Ui&) {}, NOWHERE, "none"},
    {"ClippingOffLetsTheOverhangBeHit", [](Ui& u) { u.Mask->SetClipping(false); }, BUTTON_OVERHANG, "Button"},
    {"DisabledMaskClipsNothing", [](Ui& u) { u.Mask->SetEnabled(false); }, BUTTON_OVERHANG, "Button"},
    {"BlockingOverlayTakesTheButtonsPress", [](Ui& u) { u.Overlay->SetBlocksInput(true); }, ON_BUTTON, "Overlay"},
    {"BlockingOverlayTakesEmptyScreen", [](Ui& u) { u.Overlay->SetBlocksInput(true); }, NOWHERE, "Overlay"},
    {"HiddenOverlayBlocksNothing",
     [](Ui& u) {
         // Blocking is switched on first, so that being hidden is the only reason left for the
         // overlay to let the press through.
         u.Overlay->SetBlocksInput(true);
         u.Overlay->SetVisible(false);
     },
     ON_BUTTON, "Button"},
    {"HiddenButtonLeavesThePanel", [](Ui& u) { u.Button->SetVisible(false); }, ON_BUTTON, "Panel"},
    {"HiddenPanelHidesItsChildren", [](Ui& u) { u.Panel->SetVisible(false); }, ON_BUTTON, "none"},
    {"DisabledButtonIsNotHit", [](Ui& u) { u.Button->SetEnabled(false); }, ON_BUTTON, "Panel"},
    {"InactiveButtonObjectIsNotHit", [](Ui& u) { u.Button->Object().SetActive(false); }, ON_BUTTON, "Panel"},
    {"BlockingLabelTakesItFromTheButton", [](Ui& u) { u.Label->SetBlocksPointer(true); }, ON_BUTTON, "Label"},
    {"ShrunkButtonMissesItsOldEdge",
     [](Ui& u) { u.Button->GetTransform().SetLocalScale({0.5f, 0.5f, 1}); }, {830, 1344}, "Panel"},
};

// UiSystemTest already derives from a test fixture, so only the parameter interface is mixed in
// here. TestWithParam would bring in a second test base.
class UiHitTest : public UiSystemTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(UiHitTest, FindsTheTopMostBlockingElementInsideItsClipMasks) {
    Load();
    GetParam().Setup(U);
    EXPECT_EQ(NameAt(GetParam().Point), GetParam().Expected);
}

// GoogleTest builds the test name from this string, so each case name must be unique in its table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UiHitTest, ::testing::ValuesIn(HIT_CASES),
                         [](const auto& info) { return info.param.Name; });

// --- layout only after changes ---

TEST_F(UiSystemTest, LaysOutOnlyAfterAChangeThatMovesSomething) {
    Load();
    // Returns how many layouts one change causes. Update() first works off anything still pending,
    // so it isn't charged to the change. Then both readers run: if the change made the layout
    // stale, the first one brings it up to date and the second must find nothing left to do, which
    // is why a change that counts gives 1 and not 2.
    const auto layoutsAfter = [](const std::function<void()>& change) {
        UiSystem::Update();
        const std::uint64_t before = UiSystem::LayoutCount();
        change();
        UiSystem::DrawList();
        // Only the side effect matters here, and the element found is dropped. After the screen
        // shrinks to 621 wide further down, this point is even off the screen.
        UiSystem::HitTest(ON_BUTTON);
        return UiSystem::LayoutCount() - before;
    };
    // The changes add up, since nothing is put back between the lines: from the screen resize on,
    // all later steps run on the smaller screen. The order therefore matters when a step is added.
    EXPECT_EQ(layoutsAfter([] {}), 0u);
    EXPECT_EQ(layoutsAfter([this] { RunFrames(3); }), 0u);
    EXPECT_EQ(layoutsAfter([this] { U.Button->SetColor(Color::Red()); }), 0u);
    EXPECT_EQ(layoutsAfter([this] { U.Label->SetText("Sold"); }), 0u);
    // A block's place comes from its alignment and position settings, so writing to the
    // transform's local position causes no layout. Its local scale does, as the step with 0.9
    // shows.
    EXPECT_EQ(layoutsAfter([this] { U.Button->GetTransform().SetLocalPosition({5, 5, 0}); }), 0u);
    EXPECT_EQ(layoutsAfter([this] { U.Button->SetSize(Length3::Fixed(200, 200)); }), 0u);  // unchanged
    EXPECT_EQ(layoutsAfter([] { Screen::SetSize(621, 1344); }), 1u);
    EXPECT_EQ(layoutsAfter([this] { U.Button->GetTransform().SetLocalScale({0.9f, 0.9f, 1}); }), 1u);
    EXPECT_EQ(layoutsAfter([this] { U.Button->SetWidth(Length::Percent(10)); }), 1u);
    // A tint moves nothing, yet it costs a layout, unlike the button's own colour above.
    EXPECT_EQ(layoutsAfter([this] { U.Mask->SetTint(Color::Gray()); }), 1u);
    EXPECT_EQ(layoutsAfter([this] { U.Label->Object().SetActive(false); }), 1u);
    EXPECT_EQ(layoutsAfter([this] { U.Button->GetTransform().SetParent(&U.Root->GetTransform()); }), 1u);
}

// --- laying out only what a change moves ---

// How often the layout placed an element.
struct Placements {
    // Mutable because Place() is const and still has to count. It also lets the counter be reset
    // through the const pointers kept in Tree::All.
    mutable int Placed = 0;
};

// An element that notes each time the layout places it.
template <class Base>
class Probe : public Base, public Placements {
protected:
    UiRect Place(const UiRect& parent) const override {
        ++Placed;
        return Base::Place(parent);
    }
};

// On the phone screen:
//   Row   800 x 300 in the upper half, its children in a row 10 apart:
//     A   200 x 100, blocking the pointer, with A1 (half its size) in it;
//     B   100 x 100;
//   Side  300 x 300 at the bottom left, clipping, with S1 placed by anchors.
struct Tree {
    Probe<UiBlock>* Row = nullptr;
    Probe<ImageBlock>* A = nullptr;
    Probe<UiBlock>* A1 = nullptr;
    Probe<UiBlock>* B = nullptr;
    Probe<ImageBlock>* Side = nullptr;
    Probe<RectTransform>* S1 = nullptr;
    // Holds each element twice, once as the UiElement to read its rects and once as the Placements
    // to read its counter. The two bases are unrelated, so one pointer can't serve for both. A new
    // element in the tree must be added here, or the tests won't see it.
    std::vector<std::pair<UiElement*, const Placements*>> All;
};

Tree BuildTree(Scene& s) {
    Tree t;
    SceneObject* root = s.CreateObject("Root");
    root->AddComponent<UiRoot>();
    SceneObject* row = s.CreateObject("Row", root);
    t.Row = row->AddComponent<Probe<UiBlock>>();
    t.Row->SetSize(Length3::Fixed(800, 300));
    t.Row->SetPosition(Length3::Fixed(0, 600));
    // With a flow set, the size of one child bears on where its siblings go. A and B with the gap
    // take 200 + 10 + 100 = 310 of the row's 800 pixels.
    t.Row->SetChildFlow(UiFlow::Row);
    t.Row->SetChildSpacing(Length::Fixed(10));
    SceneObject* a = s.CreateObject("A", row);
    t.A = a->AddComponent<Probe<ImageBlock>>();
    t.A->SetSize(Length3::Fixed(200, 100));
    t.A1 = s.CreateObject("A1", a)->AddComponent<Probe<UiBlock>>();
    // Half of A's 200 x 100 is 100 x 50, so a change of A's size has to reach A1 as well.
    t.A1->SetSize(Length3::Percent(50, 50));
    t.B = s.CreateObject("B", row)->AddComponent<Probe<UiBlock>>();
    t.B->SetSize(Length3::Fixed(100, 100));
    SceneObject* side = s.CreateObject("Side", root);
    t.Side = side->AddComponent<Probe<ImageBlock>>();
    t.Side->SetSize(Length3::Fixed(300, 300));
    t.Side->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
    side->AddComponent<ClipMask>();
    // A RectTransform is placed by anchors and not by alignment, so the tree covers both kinds of
    // placement.
    t.S1 = s.CreateObject("S1", side)->AddComponent<Probe<RectTransform>>();
    t.S1->SetSizeDelta({120, 80});
    t.All = {{t.Row, t.Row}, {t.A, t.A}, {t.A1, t.A1}, {t.B, t.B}, {t.Side, t.Side}, {t.S1, t.S1}};
    return t;
}

struct SubtreeCase {
    std::string Name;
    std::function<void(Tree&)> Change;
    // Must be in sorted order, since it is compared with the sorted list from PlacedNames(). "S1"
    // comes before "Side" because digits sort before letters.
    std::vector<std::string> Placed;  // the objects whose elements the next layout places
};

void PrintTo(const SubtreeCase& c, std::ostream* os) { *os << c.Name; }

// The cases differ in how far a change spreads. An offset on A shifts A alone and takes A1 along.
// Widening A from 200 to 260 makes the row's content 370 instead of 310 long, so the row and all
// in it are placed again. Side is in no row, so its size concerns only itself and S1. Visibility
// is the widest case and places the whole tree.
const SubtreeCase SUBTREE_CASES[] = {
    {"PositionInARowPlacesItsOwnSubtree", [](Tree& t) { t.A->SetPosition(Length3::Fixed(15, -20)); }, {"A", "A1"}},
    {"SizeInARowPlacesTheWholeRow", [](Tree& t) { t.A->SetWidth(Length::Fixed(260)); }, {"A", "A1", "B", "Row"}},
    {"MarginsInARowPlaceTheWholeRow",
     [](Tree& t) { t.B->SetMargins({Length::Fixed(30), Length::Fixed(0), Length::Fixed(0), Length::Fixed(0)}); },
     {"A", "A1", "B", "Row"}},
    {"SizeOfABlockNotInARowPlacesItsOwnSubtree", [](Tree& t) { t.Side->SetSize(Length3::Fixed(500, 400)); },
     {"S1", "Side"}},
    {"RowSpacingPlacesTheRowsSubtree", [](Tree& t) { t.Row->SetChildSpacing(Length::Fixed(40)); },
     {"A", "A1", "B", "Row"}},
    {"AScaleNoLongerOneScalesOnlyItsSubtree", [](Tree& t) { t.A->GetTransform().SetLocalScale({0.5f, 2, 1}); },
     {"A", "A1"}},
    {"AnchorsPlaceOnlyThatElement", [](Tree& t) { t.S1->SetAnchors({0, 0}, {1, 0.5f}); }, {"S1"}},
    {"TwoChangesPlaceBothSubtrees",
     [](Tree& t) {
         // The two changes sit in separate branches, so neither subtree contains the other. Row,
         // A, B and Side must stay untouched.
         t.A1->SetPosition(Length3::Fixed(5, 5));
         t.S1->SetAnchoredPosition({40, 40});
     },
     {"A1", "S1"}},
    {"AChangeInsideAChangedSubtreeIsPlacedWithIt",
     [](Tree& t) {
         // The child is changed before its ancestor, so one changed subtree lies inside the other
         // when the layout runs.
         t.A1->SetHeight(Length::Percent(20));
         t.A->SetPosition(Length3::Fixed(0, 30));
     },
     {"A", "A1"}},
    {"AVisibilityChangeLaysOutEverything", [](Tree& t) { t.B->SetVisible(false); },
     {"A", "A1", "B", "Row", "S1", "Side"}},
};

class UiSubtreeLayout : public UiSystemTest, public ::testing::WithParamInterface<SubtreeCase> {
protected:
    void LoadTree() {
        LoadScene([this](Scene& s) { T = BuildTree(s); });
        // Settles the first layout, which places the whole tree, so that it can't be mistaken for
        // the work of a case's change.
        UiSystem::Update();
    }
    std::vector<std::string> PlacedNames() const {
        std::vector<std::string> names;
        for (const auto& [e, count] : T.All) {
            // Tells only whether an element was placed at all. One placed twice in a layout would
            // look the same as one placed once.
            if (count->Placed > 0) names.push_back(e->Object().Name());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // To be called after LoadTree() and before the change, or the placements of the first layout
    // would be counted too.
    void ForgetPlacements() {
        for (const auto& entry : T.All) entry.second->Placed = 0;
    }
    // Everything a caller or a backend reads of the layout, in one text.
    std::string Snapshot() const {
        // The text is only ever compared with another snapshot of the same tree, so its format is
        // free as long as it shows every difference that matters.
        std::ostringstream out;
        const auto rect = [&out](const UiRect& r) { out << r.XMin << "," << r.YMin << "," << r.XMax << "," << r.YMax << " "; };
        for (const auto& [e, count] : T.All) {
            out << e->Object().Name() << ": ";
            rect(e->ScreenRect());
            rect(e->LocalRect());
            rect(e->ClipRect());
            out << e->IsShown() << e->IsClipped() << "\n";
        }
        for (const UiDrawItem& d : UiSystem::DrawList()) {
            out << "draw " << d.Element->Object().Name() << " ";
            rect(d.Rect);
            rect(d.Clip);
            out << d.Clipped << " " << d.Scale << "\n";
        }
        // Samples hit testing on a grid of 32 x 68 points, 40 pixels apart, and keeps the first
        // letter of each name. A and A1 read the same here, as do Side and S1; the rects written
        // above tell them apart.
        for (float y = 0; y < 2688; y += 40) {
            for (float x = 0; x < 1242; x += 40) out << NameAt({x, y})[0];
        }
        return out.str();
    }
    Tree T;
};

TEST_P(UiSubtreeLayout, AChangePlacesOnlyTheSubtreeItMoves) {
    LoadTree();
    ForgetPlacements();
    GetParam().Change(T);
    // Read after the change and before DrawList(), so the layout counted is the one that reading
    // the list sets off. It must be exactly one, even for the cases that make two changes.
    const std::uint64_t before = UiSystem::LayoutCount();
    UiSystem::DrawList();
    EXPECT_EQ(UiSystem::LayoutCount(), before + 1);
    EXPECT_EQ(PlacedNames(), GetParam().Placed);
}

// Checks the partial layout against a full one: the snapshot taken after the change must match the
// one taken once the whole layout has been marked dirty and done again.
TEST_P(UiSubtreeLayout, TheSubtreeLandsWhereAWholeLayoutPutsIt) {
    LoadTree();
    const std::string unchanged = Snapshot();
    GetParam().Change(T);
    const std::string afterChange = Snapshot();
    // Without this, a change with no visible effect would pass the comparison below while proving
    // nothing.
    EXPECT_NE(afterChange, unchanged) << "the change moves something";
    UiSystem::MarkLayoutDirty();
    EXPECT_EQ(afterChange, Snapshot());
}

INSTANTIATE_TEST_SUITE_P(Cases, UiSubtreeLayout, ::testing::ValuesIn(SUBTREE_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(UiSystemTest, AnObjectWithoutElementsLeavingTheTreeIsNoticed) {
    Load();
    // Has a transform under the button but no UI element, so its removal can't be noticed through
    // an element going away.
    SceneObject* plain = App().CreateObject("Plain", &U.Button->Object());
    // Runs a layout while the object is in the tree, so that its removal comes after a layout that
    // has seen it.
    UiSystem::Update();
    App().Destroy(plain);
    RunFrames(1);  // freed at the end of the frame
    // The hit test walks the tree after the object is gone and must still find the button.
    EXPECT_EQ(NameAt(ON_BUTTON), "Button");
}

// A block made outside the UI and then given a parent under it is laid out
// and takes a tap at once, wherever under the UI it lands.
struct MoveInCase {
    std::string Name;
    // A lambda given here has to spell out Transform& as its return type. Left to deduction it
    // would return by value and not refer to the transform in the scene.
    std::function<Transform&(Ui&)> NewParent;
    Vector2 Tap;  // the block's middle under its new parent
};

void PrintTo(const MoveInCase& c, std::ostream* os) { *os << c.Name; }

class UiMoveInTest : public UiSystemTest, public ::testing::WithParamInterface<MoveInCase> {};

TEST_P(UiMoveInTest, ABlockMovedUnderTheUiIsDrawnAndHitAtOnce) {
    Load();
    SceneObject* o = App().CreateObject("Late");
    auto* late = o->AddComponent<ImageBlock>();
    late->SetSize(Length3::Fixed(100, 100));
    int clicks = 0;
    late->AddClickHandler([&](const UiPointerEvent&) { ++clicks; });
    RunFrames(1);
    // Late exists and has run a frame, but has no UI root above it, so the tap point must still
    // belong to the panel. An assertion stops the test here, since the checks below would mean
    // nothing if Late were already hit.
    ASSERT_EQ(NameAt(GetParam().Tap), "Panel") << "laid out before the move";

    o->GetTransform().SetParent(&GetParam().NewParent(U), false);
    // No layout is asked for between the move and the tap. The single frame that follows has to
    // place the block and deliver the click.
    ScriptedPointer::Tap(GetParam().Tap);
    RunFrames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(late->IsShown());
    EXPECT_EQ(NameAt(GetParam().Tap), "Late");
}

// The panel sits in the middle of the screen, so a centred child has its middle at (321 + 921) / 2
// = 621 and 1344 under either parent. The 100 pixel block then ends at x 671, well clear of the
// button at 821.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiMoveInTest,
    ::testing::Values(MoveInCase{"UnderTheRoot", [](Ui& u) -> Transform& { return u.Root->GetTransform(); }, {621, 1344}},
                      MoveInCase{"UnderThePanel", [](Ui& u) -> Transform& { return u.Panel->GetTransform(); },
                                 {621, 1344}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(UiSystemTest, TheDrawListRunsBackToFrontWithTheMasksTint) {
    Load();
    U.Mask->SetTint({0.5f, 0.5f, 0.5f, 0.75f});
    // A second mask, on the button itself, shows that tints of nested masks multiply and that a
    // mask also tints the block it sits on.
    U.Button->Object().AddComponent<ClipMask>()->SetTint({1, 0.5f, 1, 1});
    // The red of 2 is there to catch early clamping. Halved by the panel's tint it gives 1; cut to
    // 1 beforehand it would end at 0.5.
    U.Button->SetColor({2, 1, 1, 1});  // colours may leave 0..1
    std::vector<std::string> names;
    for (const UiDrawItem& d : UiSystem::DrawList()) names.push_back(d.Element->Object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Button", "Label", "Overlay"}));
    const UiDrawItem& button = UiSystem::DrawList()[1];
    EXPECT_EQ(button.Kind, UiElement::Kind::Image);
    EXPECT_EQ(button.Rect, (UiRect{821, 1244, 1021, 1444}));
    EXPECT_TRUE(button.Clipped);
    // This is the panel's rect, not cut down to the button's, so the mask on the button doesn't
    // clip the button itself.
    EXPECT_EQ(button.Clip, (UiRect{321, 1044, 921, 1644}));
    // Button colour times both tints: red 2 x 0.5 x 1 = 1, green 1 x 0.5 x 0.5 = 0.25, blue 1 x
    // 0.5 x 1 = 0.5, alpha 1 x 0.75 x 1 = 0.75.
    EXPECT_EQ(button.FinalColor(), (Color{1, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(UiSystem::DrawList()[0].FinalColor(), (Color{0.5f, 0.5f, 0.5f, 0.75f}));
    // The overlay is a child of the root and under neither mask, so it keeps its own colour.
    EXPECT_EQ(UiSystem::DrawList()[3].FinalColor(), Color::White());
}

// --- gestures ---

struct GestureCase {
    std::string Name;
    std::function<void(Ui&)> Setup;
    // Only queues the input. Nothing reaches the UI until the test runs frames, which lets it step
    // in between two of them.
    std::function<void()> Script;  // the queued pointer frames
    std::vector<std::string> Expected;
};

void PrintTo(const GestureCase& c, std::ostream* os) { *os << c.Name; }

// The events are listed in the order they must be heard. A drag is expected only in frames where
// the pointer moved: waiting adds none, while DragTo over two frames adds two. Whether a click
// follows depends on where the pointer is let go, not on the way it took.
const GestureCase GESTURE_CASES[] = {
    {"TapOnTheButtonClicksIt", [](Ui&) {}, [] { ScriptedPointer::Tap(ON_BUTTON); },
     {"Press Button", "Release Button", "Click Button"}},
    {"PressAndReleaseOverTheButtonClicksIt", [](Ui&) {},
     [] {
         ScriptedPointer::Press(ON_BUTTON);
         ScriptedPointer::Wait(2);
         ScriptedPointer::Release();
     },
     {"Press Button", "Release Button", "Click Button"}},
    {"DragOffAndReleaseReleasesWithoutAClick", [](Ui&) {},
     [] {
         ScriptedPointer::Press(ON_BUTTON);
         ScriptedPointer::DragTo(NOWHERE, 2);
         ScriptedPointer::Release();
     },
     {"Press Button", "Drag Button", "Drag Button", "Release Button"}},
    {"DragOffAndBackStillClicks", [](Ui&) {},
     [] {
         ScriptedPointer::Press(ON_BUTTON);
         ScriptedPointer::MoveTo(NOWHERE);
         // Back over the button before the release, so the click is due even though the pointer
         // had left in between.
         ScriptedPointer::MoveTo(ON_BUTTON);
         ScriptedPointer::Release();
     },
     {"Press Button", "Drag Button", "Drag Button", "Release Button", "Click Button"}},
    {"ReleaseElsewhereOnTheBlockingLabelStillClicksIt", [](Ui& u) { u.Label->SetBlocksPointer(true); },
     [] {
         ScriptedPointer::Press(ON_BUTTON);
         // Lets go 10 pixels right of and 6 above the press. The move is heard as a drag before
         // the release, and the click still comes because both points are on the label.
         ScriptedPointer::Release({880, 1350});
     },
     {"Press Label", "Drag Label", "Release Label", "Click Label"}},
    {"ClickOnPressForAnInteractableThatSaysSo",
     [](Ui& u) { u.Button->Object().AddComponent<Interactable>()->ClickOnRelease = false; },
     [] {
         // With ClickOnRelease off, the click is expected straight after the press and before the
         // release.
         ScriptedPointer::Press(ON_BUTTON);
         ScriptedPointer::Release();
     },
     {"Press Button", "Click Button", "Release Button"}},
    {"NonInteractableButtonHearsNothing",
     [](Ui& u) { u.Button->Object().AddComponent<Interactable>()->SetEnabled(false); },
     [] { ScriptedPointer::Tap(ON_BUTTON); }, {}},
    {"InteractableAboveGatesTheLabel",
     [](Ui& u) {
         u.Label->SetBlocksPointer(true);
         // The Interactable sits on the button while the label takes the press, so a disabled one
         // has to silence the blocks beneath its object too.
         u.Button->Object().AddComponent<Interactable>()->SetEnabled(false);
     },
     [] { ScriptedPointer::Tap(ON_BUTTON); }, {}},
    {"HidingThePressedButtonCancels", [](Ui&) {},
     [] {
         ScriptedPointer::Press(ON_BUTTON);
         ScriptedPointer::Wait(1);  // the test hides the button here
         ScriptedPointer::Release();
     },
     {"Press Button", "Cancel Button"}},
    {"PressOnThePanelIsThePanels", [](Ui&) {}, [] { ScriptedPointer::Tap(ON_PANEL); },
     {"Press Panel", "Release Panel", "Click Panel"}},
    {"PressOnNothingIsNobodys", [](Ui&) {}, [] { ScriptedPointer::Tap(NOWHERE); }, {}},
};

class UiGesture : public UiSystemTest, public ::testing::WithParamInterface<GestureCase> {};

// All handlers are added to the panel, which hears its descendants' events as well as its own. The
// target's name in each entry then shows which block took the press.
TEST_P(UiGesture, ReachesTheBlockThatTookThePress) {
    Load();
    GetParam().Setup(U);
    std::vector<std::string> heard;
    const char* names[] = {"Press", "Drag", "Release", "Click", "Cancel"};
    // Relies on the event types being numbered from 0 to Cancel in the order of the names array. A
    // type added or moved in the enum must be matched there, or entries get the wrong name.
    for (int t = 0; t <= static_cast<int>(UiEventType::Cancel); ++t) {
        // The loop variable is captured by value because it changes with each handler. The list
        // and the names outlive the frames run below, so references to them are fine.
        U.Panel->AddHandler(static_cast<UiEventType>(t), [&heard, &names, t](const UiPointerEvent& e) {
            heard.push_back(std::string(names[t]) + " " + e.Target->Object().Name());
        });
    }
    GetParam().Script();
    // The step is chosen by the case's name, so renaming that case in the table without changing
    // this text would leave the button visible.
    const bool hides = GetParam().Name == "HidingThePressedButtonCancels";
    // Runs the script frame by frame, so that the button can be hidden after the press was heard
    // and before the queued release is played.
    while (ScriptedPointer::PendingFrames() > 0) {
        App().Frame(FRAME);
        if (hides && !heard.empty()) U.Button->SetVisible(false);
    }
    RunFrames(1);
    EXPECT_EQ(heard, GetParam().Expected);
    EXPECT_EQ(UiSystem::PressedElement(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiGesture, ::testing::ValuesIn(GESTURE_CASES),
                         [](const auto& info) { return info.param.Name; });

TEST_F(UiSystemTest, BlockHandlersHearOnlyTheirOwnBlockAndTokensRemoveExactlyTheirHandler) {
    Load();
    std::vector<std::string> heard;
    // Added before the others and to the same panel, yet it must stay silent when the button is
    // tapped: with Block scope only a press on the panel itself counts.
    U.Panel->AddClickHandler([&](const UiPointerEvent&) { heard.push_back("panel alone"); }, UiHandlerScope::Block);
    const UiHandlerToken first = U.Button->AddClickHandler([&](const UiPointerEvent&) { heard.push_back("first"); });
    U.Button->AddClickHandler([&](const UiPointerEvent& e) {
        heard.push_back(std::string("second from ") + e.CurrentBlock->Object().Name());
    });
    U.Panel->AddClickHandler([&](const UiPointerEvent& e) {
        heard.push_back(std::string("panel over ") + e.Target->Object().Name());
    });
    ScriptedPointer::Tap(ON_BUTTON);
    RunFrames(1);
    // The button's handlers run first, in the order they were added, and then the panel's.
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second from Button", "panel over Button"}));

    heard.clear();
    EXPECT_TRUE(U.Button->RemoveHandler(first));
    // A token is spent after one use, so a second removal reports false, and the button's other
    // handler must stay in place.
    EXPECT_FALSE(U.Button->RemoveHandler(first));
    ScriptedPointer::Tap(ON_BUTTON);
    ScriptedPointer::Tap(ON_PANEL);
    // One frame for each of the two queued taps.
    RunFrames(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"second from Button", "panel over Button", "panel alone", "panel over Panel"}));
}

TEST_F(UiSystemTest, AThrowingHandlerIsLoggedAndTheNextStillRuns) {
    Load();
    int after = 0;
    U.Button->AddClickHandler([](const UiPointerEvent&) { throw std::runtime_error("handler failed"); });
    U.Button->AddClickHandler([&](const UiPointerEvent&) { ++after; });
    ScriptedPointer::Tap(ON_BUTTON);
    RunFrames(1);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "handler failed"));
    // The throwing handler was added first, so this shows that its exception neither ends the
    // round of handlers nor leaves the frame.
    EXPECT_EQ(after, 1);
}

TEST_F(UiSystemTest, AHandlerThatDestroysItsBlockEndsTheGestureCleanly) {
    Load();
    std::vector<std::string> heard;
    // The block is destroyed while its own press is being handled, with the wait and the release
    // still queued.
    U.Button->AddPressHandler([&](const UiPointerEvent&) { App().Destroy(&U.Button->Object()); });
    U.Panel->AddCancelHandler([&](const UiPointerEvent&) { heard.push_back("cancel"); });
    U.Panel->AddClickHandler([&](const UiPointerEvent&) { heard.push_back("click"); });
    ScriptedPointer::Press(ON_BUTTON);
    ScriptedPointer::Wait(2);
    ScriptedPointer::Release();
    RunFrames(4);
    // The panel hears the cancel on behalf of the lost button, and the later release must not turn
    // into a click on the panel, although the panel is now what lies under the pointer.
    EXPECT_EQ(heard, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(NameAt(ON_BUTTON), "Panel");
}

TEST_F(UiSystemTest, BadHandlersAndABadReferenceHeightAreLoggedAndRefused) {
    Load();
    EXPECT_FALSE(U.Button->AddClickHandler(nullptr));
    // The types end at Cancel, the fifth of them, so 9 is outside the enum and only a cast can
    // produce it.
    EXPECT_FALSE(U.Button->AddHandler(static_cast<UiEventType>(9), [](const UiPointerEvent&) {}));
    EXPECT_EQ(U.Button->HandlerCount(), 0u);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "An empty UI handler is not added"));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "UI handler of an unknown event type or scope is not added"));
    U.Root->ReferenceHeight = 0;
    // The panel keeps the rect it has with a valid height, so a refused value doesn't disturb the
    // layout.
    EXPECT_EQ(U.Panel->ScreenRect(), (UiRect{321, 1044, 921, 1644}));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "UI root reference height must be above zero"));
}

// --- the UI before the colliders ---

class UiOverColliderTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Screen::SetSize(1242, 2688);
        Assets = TestSupport::MakeGarageAssets(App());
        LoadScene(TestSupport::GarageSceneBuilder(Assets));
        G = TestSupport::FindGarage(App());
        Pointer = std::make_unique<TestSupport::PointerDriver>(App());
        RunFrames(1);
        Part = G.Spawner->SpawnObject(PhysicsMergeSystem::MergableObjectSaveData(1, PhysicsMergeSystem::MergableObjectCategory::Wheel));
        // Half the part's size puts its underside at height 0, and 0.01 more keeps it from
        // starting in contact.
        Part->GetTransform().SetPosition({0, Assets.Options.PartSize * 0.5f + 0.01f, 0});
        // The part must come to rest before its position on the screen is taken, because the
        // button is placed once and doesn't follow it.
        RunFrames(40);
        // A button right over the part.
        const Vector2 at = TestSupport::PointerDriver::ToScreen(TestSupport::PartTop(*Part, Assets.Options));
        SceneObject* root = App().CreateObject("Root");
        root->AddComponent<UiRoot>();
        SceneObject* buttonObject = App().CreateObject("BuyButton", root);
        Button = buttonObject->AddComponent<ImageBlock>();
        Button->SetSize(Length3::Fixed(300, 150));
        Button->SetAlignment({HorizontalAlignment::Left, VerticalAlignment::Bottom});
        // With left and bottom alignment the position is that of the lower left corner. Taking off
        // half of 300 x 150 puts the button's middle on the part. Screen pixels can be used
        // directly because one reference pixel is one pixel at this size.
        Button->SetPosition(Length3::Fixed(at.x - 150, at.y - 75));
        Button->AddClickHandler([this](const UiPointerEvent&) { ++Clicks; });
    }

    TestSupport::GarageAssets Assets;
    TestSupport::Garage G;
    std::unique_ptr<TestSupport::PointerDriver> Pointer;
    PhysicsMergeSystem::MergableObject* Part = nullptr;
    ImageBlock* Button = nullptr;
    int Clicks = 0;
};

TEST_F(UiOverColliderTest, AClickOnABlockOverAPartReachesOnlyTheBlock) {
    // Makes sure the button really covers the part. Otherwise a press that missed both would also
    // leave the part unheld.
    EXPECT_TRUE(UiSystem::IsPointerOverUi(TestSupport::PointerDriver::ToScreen(TestSupport::PartTop(*Part, Assets.Options))));
    Pointer->Press(TestSupport::PartTop(*Part, Assets.Options));
    // Checked while the pointer is still down, because that is when a part would be held.
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    Pointer->Hold(5);
    Pointer->Release();
    EXPECT_EQ(Clicks, 1);
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());

    // With the button hidden the same press picks the part up.
    Button->SetVisible(false);
    // The same press at the same spot now succeeds, which proves that it was the button that kept
    // the part from being picked up before.
    Pointer->Press(TestSupport::PartTop(*Part, Assets.Options));
    EXPECT_TRUE(Assets.IsHoldingMergable->Value());
    Pointer->Release();
    EXPECT_EQ(Clicks, 1);
}

TEST_F(UiOverColliderTest, ANonInteractableButtonStillKeepsThePressFromThePart) {
    // A disabled Interactable stops the button's handlers but doesn't open a hole in the UI, so
    // neither the click handler nor the part may react.
    Button->Object().AddComponent<Interactable>()->SetEnabled(false);
    Pointer->Press(TestSupport::PartTop(*Part, Assets.Options));
    Pointer->Release();
    EXPECT_FALSE(Assets.IsHoldingMergable->Value());
    EXPECT_EQ(Clicks, 0);
}

}  // namespace
