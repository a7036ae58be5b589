// Follow and look-at targets taken from value assets before the first frame.
#include "Vostrel/Scripts/Utilities/CameraTargetAssigner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/CameraRig/VirtualCamera.h"
#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"

using namespace Engine;
using Vostrel::Scripts::ReferenceValue::TransformRef;
using Vostrel::Scripts::Utilities::CameraTargetAssigner;

namespace {

// One row of the parameterised test. A "Holds" flag matters only together with its "Asset" flag:
// an asset that is not handed to the component has no say, whatever it holds.
struct AssignCase {
    std::string Name;
    bool BodyAsset, BodyHolds, AimAsset, AimHolds;
    bool ExpectFollow, ExpectLookAt;  // true: the held transform; false: the earlier target stays
};

void PrintTo(const AssignCase& c, std::ostream* os) { *os << c.Name; }

const AssignCase ASSIGN_CASES[] = {
    {"BothAssetsSet", true, true, true, true, true, true},
    {"NoAssetsKeepTheCamerasTargets", false, false, false, false, false, false},
    {"OnlyTheBody", true, true, false, false, true, false},
    {"OnlyTheAim", false, false, true, true, false, true},
};

class CameraTargetAssignerTest : public TestSupport::AppFixture {
protected:
    // Set by Make, so a test reads these only after calling it.
    VirtualCamera* Camera = nullptr;
    CameraTargetAssigner* Assigner = nullptr;
    SceneObject* Earlier = nullptr;

    // Puts a camera and an assigner on one object. Both camera targets start at Earlier rather
    // than at null, so a test can tell a target that was left alone from one that was cleared. The
    // asset fields are filled after AddComponent, so the assigner has to read them later than that
    // call.
    void Make(TransformRef* body, TransformRef* aim) {
        Earlier = App().CreateObject("earlier");
        SceneObject* o = App().CreateObject("rig");
        Camera = o->AddComponent<VirtualCamera>();
        Camera->SetFollow(&Earlier->GetTransform());
        Camera->SetLookAt(&Earlier->GetTransform());
        Assigner = o->AddComponent<CameraTargetAssigner>();
        Assigner->BodyTarget = body;
        Assigner->AimTarget = aim;
    }
};

class CameraTargetAssignTest : public CameraTargetAssignerTest, public ::testing::WithParamInterface<AssignCase> {};

}  // namespace

TEST_P(CameraTargetAssignTest, TargetsComeFromTheAssetsBeforeTheFirstFrame) {
    const AssignCase& c = GetParam();
    SceneObject* car = App().CreateObject("car");
    SceneObject* aimPoint = App().CreateObject("aim");
    // Both assets are made in each case; whether one counts as set is decided further down, by
    // passing it or null to Make.
    auto* body = MakeAsset<TransformRef>("body");
    auto* aim = MakeAsset<TransformRef>("aim");
    if (c.BodyHolds) body->SetValue(&car->GetTransform());
    if (c.AimHolds) aim->SetValue(&aimPoint->GetTransform());
    Make(c.BodyAsset ? body : nullptr, c.AimAsset ? aim : nullptr);
    EXPECT_EQ(Camera->Follow(), &Earlier->GetTransform());  // nothing before the first frame
    RunFrames(1);
    // In OnlyTheBody, for example, Follow becomes the car while LookAt stays at Earlier.
    EXPECT_EQ(Camera->Follow(), c.ExpectFollow ? &car->GetTransform() : &Earlier->GetTransform());
    EXPECT_EQ(Camera->LookAt(), c.ExpectLookAt ? &aimPoint->GetTransform() : &Earlier->GetTransform());
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraTargetAssignTest, ::testing::ValuesIn(ASSIGN_CASES),
                         [](const auto& info) { return info.param.Name; });

// An empty asset is not the same as no asset. The body asset is set but holds nothing, so Follow
// turns null; the aim asset is missing, so LookAt keeps Earlier.
TEST_F(CameraTargetAssignerTest, AnAssetHoldingNothingClearsTheTarget) {
    auto* body = MakeAsset<TransformRef>("body");
    Make(body, nullptr);
    RunFrames(1);
    EXPECT_EQ(Camera->Follow(), nullptr);
    EXPECT_EQ(Camera->LookAt(), &Earlier->GetTransform());
}

// The asset is read once. Two more frames after the second write would show a component that reads
// it again every frame.
TEST_F(CameraTargetAssignerTest, LaterWritesToTheAssetsAreNotFollowed) {
    SceneObject* first = App().CreateObject("first");
    SceneObject* second = App().CreateObject("second");
    auto* body = MakeAsset<TransformRef>("body");
    body->SetValue(&first->GetTransform());
    Make(body, nullptr);
    RunFrames(1);
    body->SetValue(&second->GetTransform());
    RunFrames(2);
    EXPECT_EQ(Camera->Follow(), &first->GetTransform());
}

TEST_F(CameraTargetAssignerTest, SettersTakeAnAssetOrATransform) {
    SceneObject* first = App().CreateObject("first");
    SceneObject* second = App().CreateObject("second");
    auto* held = MakeAsset<TransformRef>("held");
    held->SetValue(&first->GetTransform());
    // No assets here, and no frame is run in this test: the setters must act on the camera at
    // once.
    Make(nullptr, nullptr);
    Assigner->SetBodyTarget(held);
    Assigner->SetAimTarget(&second->GetTransform());
    EXPECT_EQ(Camera->Follow(), &first->GetTransform());
    EXPECT_EQ(Camera->LookAt(), &second->GetTransform());
    // The roles are swapped, so both setters are called with both kinds of argument, and each call
    // must replace the target set before it.
    Assigner->SetBodyTarget(&second->GetTransform());
    Assigner->SetAimTarget(held);
    EXPECT_EQ(Camera->Follow(), &second->GetTransform());
    EXPECT_EQ(Camera->LookAt(), &first->GetTransform());
}

TEST_F(CameraTargetAssignerTest, WithoutAVirtualCameraItLogsAndDoesNothing) {
    auto* body = MakeAsset<TransformRef>("body");
    body->SetValue(&App().CreateObject("car")->GetTransform());
    // Built without Make, which would add the camera this test needs to be absent.
    auto* assigner = App().CreateObject("lonely")->AddComponent<CameraTargetAssigner>();
    assigner->BodyTarget = body;
    RunFrames(1);
    assigner->SetAimTarget(body);
    // Comparing the whole list allows exactly one error for the first frame and the setter call
    // together.
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              std::vector<std::string>{CameraTargetAssigner::NO_VIRTUAL_CAMERA_ERROR});
}
