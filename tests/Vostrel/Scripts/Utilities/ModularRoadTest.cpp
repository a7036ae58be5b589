// A road piece laid out to a width and length while a level is built.
#include "Vostrel/Scripts/Utilities/ModularRoad.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::ModularRoad;
using Side = ModularRoad::SideType;

namespace {

// Compares each axis with a small tolerance, because scales such as 13/7 have no exact float
// value. The label tells which piece was wrong.
void ExpectVector(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// The road starts with its default size and kind, and all its pieces are assigned, so each test
// changes only what it is about.
class ModularRoadTest : public TestSupport::AppFixture {
protected:
    // The road template: middle, depth and one holder per kind of sides with
    // its left and right piece.
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([&](Scene& s) {
            SceneObject* root = s.CreateObject("Road");
            Road = root->AddComponent<ModularRoad>();
            Road->MiddlePart = s.CreateObject("Middle", root);
            Road->DepthPiece = s.CreateObject("Depth", root);
            // Puts a left and a right piece under a common holder. The road gets no handle to the
            // holder; the layout reaches it as the parent of the left piece and switches both
            // pieces through it.
            auto kind = [&](const char* name, Handle<SceneObject>& left, Handle<SceneObject>& right) {
                SceneObject* holder = s.CreateObject(name, root);
                left = s.CreateObject(std::string(name) + "L", holder);
                right = s.CreateObject(std::string(name) + "R", holder);
            };
            kind("Radial", Road->RadialSideL, Road->RadialSideR);
            kind("Curb", Road->CurbSideL, Road->CurbSideR);
            kind("Straight", Road->StraightSideL, Road->StraightSideR);
        });
    }
    // Asks for the state in the hierarchy, since a piece stays switched on itself while its holder
    // is off.
    static bool Shown(const Handle<SceneObject>& piece) { return piece->ActiveInHierarchy(); }

    ModularRoad* Road = nullptr;
};

// The expected numbers follow from a template 6 wide and 5 long. Middle x is Width / 6, depth x is
// (Width + 1) / 7, every z scale is Length / 5, and the sides stand at half the width. For 12 by
// 20 that gives 2, 13/7, 4 and 6.
struct Layout {
    std::string Name;
    Side Kind;
    float Width, Length;
    bool HasDepth;
    Vector3 MiddleScale, DepthScale, SideScale;
    float SideX;
};
void PrintTo(const Layout& l, std::ostream* os) { *os << l.Name; }

class ModularRoadLayouts : public ModularRoadTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(ModularRoadLayouts, LaysTheRoadOutToItsSize) {
    const Layout& c = GetParam();
    Road->Side = c.Kind;
    Road->Width = c.Width;
    Road->Length = c.Length;
    Road->HasDepth = c.HasDepth;
    // The fields only take effect through this call, so all of them are set before it.
    Road->Apply();

    ExpectVector(Road->MiddlePart->GetTransform().LocalScale(), c.MiddleScale, "middle scale");
    ExpectVector(Road->DepthPiece->GetTransform().LocalScale(), c.DepthScale, "depth scale");
    EXPECT_EQ(Road->DepthPiece->ActiveSelf(), c.HasDepth);
    // All three kinds are measured, including the hidden ones: the layout sizes every side piece,
    // and the chosen kind only decides which is shown.
    for (const Handle<SceneObject>* left : {&Road->RadialSideL, &Road->CurbSideL, &Road->StraightSideL}) {
        ExpectVector((*left)->GetTransform().LocalScale(), c.SideScale, "left side scale");
        ExpectVector((*left)->GetTransform().LocalPosition(), {-c.SideX, 0, 0}, "left side position");
    }
    for (const Handle<SceneObject>* right : {&Road->RadialSideR, &Road->CurbSideR, &Road->StraightSideR}) {
        ExpectVector((*right)->GetTransform().LocalScale(), c.SideScale, "right side scale");
        ExpectVector((*right)->GetTransform().LocalPosition(), {c.SideX, 0, 0}, "right side position");
    }
    // One kind of sides is shown, both its pieces; the pieces themselves stay switched on.
    EXPECT_EQ(Shown(Road->RadialSideL) && Shown(Road->RadialSideR), c.Kind == Side::Radial);
    EXPECT_EQ(Shown(Road->CurbSideL) && Shown(Road->CurbSideR), c.Kind == Side::Curb);
    EXPECT_EQ(Shown(Road->StraightSideL) && Shown(Road->StraightSideR), c.Kind == Side::Straight);
    // Holds for each kind in the table, also where the curbs are hidden, because it is the holder
    // that gets switched off.
    EXPECT_TRUE(Road->CurbSideL->ActiveSelf());
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ModularRoadLayouts,
    ::testing::Values(
        Layout{"Defaults", Side::Straight, 6, 5, false, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, 3},
        Layout{"Wide12Long20", Side::Straight, 12, 20, false, {2, 1, 4}, {13.0f / 7.0f, 1, 4}, {1, 1, 4}, 6},
        Layout{"CurbsWithDepth", Side::Curb, 3, 2.5f, true, {0.5f, 1, 0.5f}, {4.0f / 7.0f, 1, 0.5f}, {1, 1, 0.5f},
               1.5f},
        Layout{"RadialSides", Side::Radial, 9, 10, false, {1.5f, 1, 2}, {10.0f / 7.0f, 1, 2}, {1, 1, 2}, 4.5f}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ModularRoadTest, ALeftSidePieceWithoutAParentIsSwitchedItself) {
    // Without a parent there is no holder to switch, so the layout has to fall back to the piece
    // itself.
    Road->StraightSideL->GetTransform().SetParent(nullptr);
    Road->Side = Side::Curb;
    Road->Apply();
    EXPECT_FALSE(Road->StraightSideL->ActiveSelf());
    EXPECT_TRUE(Shown(Road->CurbSideL));
    // The road itself is never switched off by its own layout.
    EXPECT_TRUE(Road->Object().ActiveSelf());
    // Going back to the first kind shows that the fallback also switches the piece on again, not
    // only off.
    Road->Side = Side::Straight;
    Road->Apply();
    EXPECT_TRUE(Shown(Road->StraightSideL));
    EXPECT_FALSE(Shown(Road->CurbSideL));
}

TEST_F(ModularRoadTest, AMissingPieceChangesNothing) {
    App().Destroy(&Road->CurbSideR->GetTransform().Object());
    // One frame lets the destruction take effect, so the road's handle is empty when the layout
    // runs.
    RunFrames(1);
    Road->Width = 12;
    Road->Side = Side::Radial;
    Road->Apply();
    EXPECT_TRUE(Logs().Has(LogLevel::Error, ModularRoad::MISSING_PIECE_ERROR));
    // A width of 12 would have made this 2. The scale is still 1 and the straight sides are still
    // shown, so the pieces are checked before the first change and a failed layout leaves nothing
    // half done.
    ExpectVector(Road->MiddlePart->GetTransform().LocalScale(), {1, 1, 1}, "middle scale");
    EXPECT_TRUE(Shown(Road->StraightSideL));
}

}  // namespace
