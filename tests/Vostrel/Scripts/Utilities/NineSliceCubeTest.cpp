// A bevelled box sized by its corner bones while a level is built.
#include "Vostrel/Scripts/Utilities/NineSliceCube.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Physics/BoxCollider.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::NineSliceCube;
using Bevel = NineSliceCube::BevelSize;

namespace {

// Compares axis by axis with a small tolerance; the label names the bone or collider value that
// was off.
void ExpectVector(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

// Builds a box whose eight bones and three models are all assigned. The root starts without a
// collider, so any collider found later was added by the code under test.
class NineSliceCubeTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([&](Scene& s) {
            SceneObject* root = s.CreateObject("Box");
            Cube = root->AddComponent<NineSliceCube>();
            // Wraps the transform of a new child in a handle. The bones all start at the local
            // origin, which the test for missing parts relies on.
            auto bone = [&](const char* name) { return Handle<Transform>(&s.CreateObject(name, root)->GetTransform()); };
            Cube->LFrontUp = bone("LFrontUp");
            Cube->LFrontDown = bone("LFrontDown");
            Cube->LBackUp = bone("LBackUp");
            Cube->LBackDown = bone("LBackDown");
            Cube->RFrontUp = bone("RFrontUp");
            Cube->RFrontDown = bone("RFrontDown");
            Cube->RBackUp = bone("RBackUp");
            Cube->RBackDown = bone("RBackDown");
            Cube->Small = s.CreateObject("Small", root);
            Cube->Medium = s.CreateObject("Medium", root);
            Cube->Large = s.CreateObject("Large", root);
        });
    }
    NineSliceCube* Cube = nullptr;
};

struct BoxCase {
    std::string Name;
    Vector3 Size;
};
void PrintTo(const BoxCase& c, std::ostream* os) { *os << c.Name; }

class NineSliceCubeSizes : public NineSliceCubeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(NineSliceCubeSizes, CornersAndColliderFitTheSize) {
    const Vector3 size = GetParam().Size;
    Cube->Size = size;
    // The box stands on its origin: x and z are centred, while y runs from 0 up to the full
    // height. For the size 4, 2, 6 this gives l = -2, r = 2, f = 3, b = -3 and u = 2.
    const float l = -0.5f * size.x, r = 0.5f * size.x, f = 0.5f * size.z, b = -0.5f * size.z, u = size.y;
    // The second pass repeats the layout with the same size. The first may add the collider; the
    // second must find and reuse it, and must not shift any bone further.
    for (int run = 0; run < 2; ++run) {
        Cube->UpdateBonePositions();
        ExpectVector(Cube->LFrontUp->LocalPosition(), {l, u, f}, "LFrontUp");
        ExpectVector(Cube->LFrontDown->LocalPosition(), {l, 0, f}, "LFrontDown");
        ExpectVector(Cube->LBackUp->LocalPosition(), {l, u, b}, "LBackUp");
        ExpectVector(Cube->LBackDown->LocalPosition(), {l, 0, b}, "LBackDown");
        ExpectVector(Cube->RFrontUp->LocalPosition(), {r, u, f}, "RFrontUp");
        ExpectVector(Cube->RFrontDown->LocalPosition(), {r, 0, f}, "RFrontDown");
        ExpectVector(Cube->RBackUp->LocalPosition(), {r, u, b}, "RBackUp");
        ExpectVector(Cube->RBackDown->LocalPosition(), {r, 0, b}, "RBackDown");
        // One collider, standing on the origin, however often it is laid out.
        int colliders = 0;
        // Counts over all components, because GetComponent returns a single one and would hide a
        // duplicate.
        for (const auto& c : Cube->Object().Components()) colliders += dynamic_cast<BoxCollider*>(c.get()) ? 1 : 0;
        EXPECT_EQ(colliders, 1);
        auto* box = Cube->Object().GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // The centre sits at half the height, so the collider's underside meets the lower bones at
        // y = 0. For a height of 2 it is at y = 1.
        ExpectVector(box->Center(), {0, 0.5f * size.y, 0}, "collider centre");
        ExpectVector(box->Size(), size, "collider size");
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, NineSliceCubeSizes,
                         ::testing::Values(BoxCase{"Unit", {1, 1, 1}}, BoxCase{"Wide4High2Deep6", {4, 2, 6}},
                                           BoxCase{"FlatSlab", {10, 0.5f, 3}}),
                         [](const auto& info) { return info.param.Name; });

// The three flags are the expected state of each model after the chosen bevel has been applied.
struct BevelCase {
    std::string Name;
    Bevel Type;
    bool Small, Medium, Large;
};
void PrintTo(const BevelCase& c, std::ostream* os) { *os << c.Name; }

class NineSliceCubeBevels : public NineSliceCubeTest, public ::testing::WithParamInterface<BevelCase> {};

// All models start switched on, so each row mainly proves that the two models not chosen are
// switched off.
TEST_P(NineSliceCubeBevels, OnlyTheChosenModelIsShown) {
    const BevelCase& c = GetParam();
    Cube->BevelType = c.Type;
    Cube->ApplyBevelSize();
    EXPECT_EQ(Cube->Small->ActiveSelf(), c.Small);
    EXPECT_EQ(Cube->Medium->ActiveSelf(), c.Medium);
    EXPECT_EQ(Cube->Large->ActiveSelf(), c.Large);
}

INSTANTIATE_TEST_SUITE_P(Bevels, NineSliceCubeBevels,
                         ::testing::Values(BevelCase{"Small", Bevel::Small, true, false, false},
                                           BevelCase{"Medium", Bevel::Medium, false, true, false},
                                           BevelCase{"Large", Bevel::Large, false, false, true}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(NineSliceCubeTest, AMissingBoneOrModelChangesNothing) {
    // One bone and one model are cleared, so that both methods meet a gap. Each reports its own
    // error.
    Cube->RBackDown = {};
    Cube->Large = {};
    Cube->Size = {4, 2, 6};
    Cube->BevelType = Bevel::Medium;
    Cube->UpdateBonePositions();
    Cube->ApplyBevelSize();
    EXPECT_TRUE(Logs().Has(LogLevel::Error, NineSliceCube::MISSING_BONE_ERROR));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, NineSliceCube::MISSING_MODEL_ERROR));
    // With the size 4, 2, 6 this bone would have moved to -2, 2, 3. It is still at the origin
    // although only RBackDown is missing, so all bones are checked before the first is moved.
    ExpectVector(Cube->LFrontUp->LocalPosition(), {0, 0, 0}, "LFrontUp");
    // The collider belongs to the same all-or-nothing step: it is not added when a bone is
    // missing.
    EXPECT_EQ(Cube->Object().GetComponent<BoxCollider>(), nullptr);
    // Medium was asked for, which would have switched Small off had the models been changed in
    // spite of the gap.
    EXPECT_TRUE(Cube->Small->ActiveSelf());
}

}  // namespace
