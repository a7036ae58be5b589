// The ragdoll on a fifteen-bone humanoid: switching between the animator and
// physics, pushes, the mass table, the part list built from the skeleton,
// layers, removal, and characters whose scene data lacks bones or components.
#include "Vostrel/Scripts/Utilities/RagdollController.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Physics/BoxCollider.h"
#include "Support/AppFixture.h"
#include "Support/HumanoidRig.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::RagdollController;
using Bone = RagdollController::BoneName;

namespace {

// Counts the switch-on announcements.
class Announcements : public Component {
public:
    // Tests compare this running total and do not reset it, so an expected value counts the
    // switch-ons since Build: 2 after two calls, 3 after a third.
    int Count = 0;
    void Heard() { ++Count; }
};

// What a test may vary about the character before Build. MainCollider decides both whether the rig
// gets that collider and whether the controller is pointed at it, while HaveMainCollider is only
// the controller's own flag. Keeping them apart lets a test claim a main collider that does not
// exist.
struct Character {
    bool MainCollider = true;
    bool HaveMainCollider = true;
    bool ActiveRagdollOnAwake = false;
    std::vector<HumanBone> Unmapped;
};

// Holds plain pointers into the scene that Build composes, so a test must call Build, or fill in
// Rig and Ragdoll itself, before using the helpers. ExpectSwitched also needs the whole rig with
// its main collider, because it dereferences each bone's body and collider.
class RagdollControllerTest : public TestSupport::AppFixture {
protected:
    // A floor whose top is y = 0, the rig standing on it, and the controller
    // prepared as scene data stores it (Initialize run while composing).
    void Build(const Character& setup = {}) {
        // The fields and the listener are set before Initialize and before the scene finishes
        // loading. RagdollAwake depends on this: it expects a switch-on during creation to be
        // counted already when Build returns.
        LoadScene([&](Scene& s) {
            s.CreateObject("Floor")->AddComponent<BoxCollider>(Vector3{20, 1, 20}, Vector3{0, -0.5f, 0});
            TestSupport::HumanoidRigOptions options;
            options.MainCollider = setup.MainCollider;
            options.Unmapped = setup.Unmapped;
            Rig = TestSupport::BuildHumanoidRig(s, options);
            Heard = s.CreateObject("Listener")->AddComponent<Announcements>();
            Ragdoll = Rig.Root->AddComponent<RagdollController>();
            Ragdoll->HaveMainCollider = setup.HaveMainCollider;
            // With no main collider in the rig the controller's reference stays unset, even if
            // HaveMainCollider claims there is one.
            if (setup.MainCollider) Ragdoll->MainCollider = Rig.Main;
            Ragdoll->ActiveRagdollOnAwake = setup.ActiveRagdollOnAwake;
            Ragdoll->OnCharacterRagdolled.Add(Heard, &Announcements::Heard);
            Ragdoll->Initialize();
        });
    }

    // The cast relies on both enums numbering the fifteen bones alike. The rig is asked on each
    // call, so after a removal the result is nullptr and not a stale pointer.
    RigidBody* Body(Bone bone) const { return Rig.Body(static_cast<HumanBone>(bone)); }
    Vector3 Where(Bone bone) const { return Rig.Bone(static_cast<HumanBone>(bone))->GetTransform().Position(); }

    // Every part's state as the switch leaves it.
    void ExpectSwitched(bool ragdolled) const {
        // Animator and physics exclude each other, so the main body and the bone bodies must be in
        // opposite states. With ragdolled true the animator is off, the fifteen bone bodies are
        // not kinematic and their colliders are on, while the main body is kinematic and its
        // collider off.
        EXPECT_EQ(Rig.Anim->Enabled(), !ragdolled);
        for (int i = 0; i < RagdollController::BONE_COUNT; ++i) {
            const auto bone = static_cast<HumanBone>(i);
            EXPECT_EQ(Rig.Body(bone)->IsKinematic(), !ragdolled) << i;
            EXPECT_EQ(Rig.ColliderOf(bone)->Enabled(), ragdolled) << i;
        }
        EXPECT_EQ(Rig.MainBody->IsKinematic(), ragdolled);
        EXPECT_EQ(Rig.Main->Enabled(), !ragdolled);
        EXPECT_EQ(Ragdoll->IsRagdolled, ragdolled);
    }

    TestSupport::HumanoidRig Rig;
    RagdollController* Ragdoll = nullptr;
    Announcements* Heard = nullptr;
};

}  // namespace

TEST_F(RagdollControllerTest, APreparedCharacterHasOnePartPerBoneInSkeletonOrder) {
    Build();
    // This has to be an ASSERT: the loop below indexes Parts up to 14 and would read past the end
    // of a shorter list.
    ASSERT_EQ(Ragdoll->Parts.size(), 15u);
    for (int i = 0; i < RagdollController::BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const RagdollController::Part& part = Ragdoll->Parts[static_cast<std::size_t>(i)];
        EXPECT_EQ(static_cast<int>(part.Bone), i);
        EXPECT_EQ(part.SceneObject.Get(), Rig.Bone(bone));
        EXPECT_EQ(part.Transform.Get(), &Rig.Bone(bone)->GetTransform());
        EXPECT_EQ(part.Rigidbody.Get(), Rig.Body(bone));
        // The hands' colliders sit on their named child, not on the first child.
        EXPECT_EQ(part.Collider.Get(), Rig.ColliderOf(bone)) << RagdollController::NameOf(part.Bone);
        // The cast brings the rig's CharacterJoint pointer to the base type the part refers to.
        // For the hips it stays null, which the check after the loop states on its own.
        EXPECT_EQ(part.Joint.Get(), static_cast<Joint*>(Rig.JointOf(bone)));
    }
    EXPECT_EQ(Ragdoll->Parts[0].Joint.Get(), nullptr);  // the hips hang on nothing
    // Comparing addresses shows that the list itself is handed out, not a copy, so changes to
    // Parts are visible through it.
    EXPECT_EQ(&Ragdoll->GetAllBodyPart(), &Ragdoll->Parts);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

TEST_F(RagdollControllerTest, SwitchingOnHandsTheBodyToPhysicsAndOffBackToTheAnimator) {
    Build();
    // Time passes before the first check so that a body wrongly left to physics would already have
    // dropped from its pose.
    RunSeconds(0.5f);
    // Animated: the bones hold their pose, the main body stands on the floor.
    EXPECT_NEAR(Where(Bone::Head).y, 1.65f, 1e-4f);
    ExpectSwitched(false);

    // Where each joint ties its bone to the parent bone, seen from the parent.
    std::vector<Vector3> tiedOnParent(RagdollController::BONE_COUNT);
    // The loop starts at 1 because bone 0, the hips, has no joint to dereference.
    for (int i = 1; i < RagdollController::BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const CharacterJoint* joint = Rig.JointOf(bone);
        // The anchor is given in the bone's own space. It is taken to world space here and then
        // into the parent body's space, where it must stay put however the parent moves. This has
        // to be recorded before the switch, while the pose is still undisturbed.
        const Vector3 tie = Rig.Bone(bone)->GetTransform().TransformPoint(joint->Anchor);
        tiedOnParent[static_cast<std::size_t>(i)] = joint->ConnectedBody->GetTransform().InverseTransformPoint(tie);
    }

    Ragdoll->SetRagdoll(true);
    ExpectSwitched(true);
    EXPECT_EQ(Heard->Count, 1);
    RunSeconds(3);
    // The joints hold the limbs together while they fall.
    for (int i = 1; i < RagdollController::BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        const CharacterJoint* joint = Rig.JointOf(bone);
        const Vector3 onBone = Rig.Bone(bone)->GetTransform().TransformPoint(joint->Anchor);
        // The point stored in the parent's space is brought back to world space with the parent's
        // present pose. If the joint has held, it coincides with the bone's own anchor.
        const Vector3 onParent =
            joint->ConnectedBody->GetTransform().TransformPoint(tiedOnParent[static_cast<std::size_t>(i)]);
        // The bound leaves a little room because simulated joints give slightly under load; an
        // exact match would fail for a ragdoll that behaves well.
        EXPECT_LT(Vector3::Distance(onBone, onParent), 0.03f) << i;
    }
    // The body has collapsed onto the floor without falling through it.
    EXPECT_LT(Where(Bone::Head).y, 0.6f);
    for (int i = 0; i < RagdollController::BONE_COUNT; ++i) {
        // The floor's top is at 0, so this allows bones to sink in by 0.05 at most and still
        // catches one that has dropped through.
        EXPECT_GT(Rig.Bone(static_cast<HumanBone>(i))->GetTransform().Position().y, -0.05f) << i;
    }

    Ragdoll->SetRagdoll(false);
    ExpectSwitched(false);
    // The count stays at 1 because only switching on is announced.
    EXPECT_EQ(Heard->Count, 1);
    const Vector3 lying = Where(Bone::Head);
    RunSeconds(1);
    // Switching off does not stand the character up again: the bones become kinematic where they
    // lie and stay there for the whole second.
    EXPECT_NEAR(Vector3::Distance(Where(Bone::Head), lying), 0.0f, 1e-3f);
}

TEST_F(RagdollControllerTest, EverySwitchOnIsAnnouncedAndEverySwitchAppliesAllItsSteps) {
    Build();
    Ragdoll->SetRagdoll(true);
    // The repeated call must be announced too, so SetRagdoll may not return early when the state
    // is already the requested one.
    Ragdoll->SetRagdoll(true);
    EXPECT_EQ(Heard->Count, 2);
    // A part changed behind the controller's back is put right by the next switch.
    Body(Bone::Head)->SetKinematic(true);
    // The controller already counts as ragdolled here. Only a switch that goes through all parts
    // again, without comparing states first, frees the head.
    Ragdoll->SetRagdoll(true);
    EXPECT_FALSE(Body(Bone::Head)->IsKinematic());
    EXPECT_EQ(Heard->Count, 3);
    Ragdoll->SetRagdoll(false);
    Ragdoll->SetRagdoll(false);
    EXPECT_EQ(Heard->Count, 3);
    ExpectSwitched(false);
}

TEST_F(RagdollControllerTest, APushMovesTheRagdollButNotTheAnimatedBody) {
    Build();
    // The parts are still kinematic at this point, so the velocity change must have no effect on
    // the head.
    Ragdoll->AddForce(Bone::Head, {0, 0, 3}, ForceMode::VelocityChange);
    RunSeconds(0.3f);
    EXPECT_NEAR(Where(Bone::Head).z, 0.0f, 1e-4f);

    Ragdoll->SetRagdoll(true);
    // A free head would travel 3 * 0.3 = 0.9 along z in this time. The joints hold it back, so the
    // check below asks only for more than 0.3.
    Ragdoll->AddForce(Bone::Head, {0, 0, 3}, ForceMode::VelocityChange);
    RunSeconds(0.3f);
    EXPECT_GT(Where(Bone::Head).z, 0.3f);
    // The joints drag the chest along, but less far.
    EXPECT_GT(Where(Bone::Chest).z, 0.02f);
    EXPECT_LT(Where(Bone::Chest).z, Where(Bone::Head).z);
}

TEST_F(RagdollControllerTest, TheRagdollFallsOnlyWhileItsPartsUseGravity) {
    Build({.MainCollider = false, .HaveMainCollider = false});
    // Gravity is turned off before the switch, so the head staying at 1.65 also shows that
    // SetRagdoll does not turn it on again by itself.
    Ragdoll->SetGravityActive(false);
    Ragdoll->SetRagdoll(true);
    RunSeconds(1);
    EXPECT_NEAR(Where(Bone::Head).y, 1.65f, 0.01f);
    // The bodies are already simulated and have been hanging still for a second, so this also
    // needs them to start moving again when gravity returns.
    Ragdoll->SetGravityActive(true);
    RunSeconds(2);
    EXPECT_LT(Where(Bone::Head).y, 0.6f);

    Ragdoll->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    for (const auto& part : Ragdoll->Parts) {
        EXPECT_EQ(part.Rigidbody->CollisionDetection(), CollisionDetectionMode::ContinuousDynamic);
    }
}

// ------------------------------------------------------------------ pushes

enum class PushBy { OneBone, BoneList, AllParts };

// One is read only for OneBone and List only for BoneList. Pushes is ignored for AllParts, where
// each bone is expected to get exactly one push.
struct PushCase {
    std::string Name;
    PushBy By;
    Bone One = Bone::Hips;
    std::vector<Bone> List;
    std::map<Bone, int> Pushes;  // parts not named get none
    bool ExtraHeadPart = false;  // a second part for the head at the end of the list
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// PushCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const PushCase& c, std::ostream* os) { *os << c.Name; }

class RagdollPushes : public RagdollControllerTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(RagdollPushes, EachPartIsPushedOnceForEveryTimeItsBoneIsNamed) {
    const PushCase& c = GetParam();
    Build();
    Ragdoll->SetRagdoll(true);
    // The copy refers to the same rigid body as the first head part, so one push to the head lands
    // on that body twice. Indexing by bone number works because Build gives the parts in bone
    // order, and push_back copes with an argument that lies inside the same vector.
    if (c.ExtraHeadPart) Ragdoll->Parts.push_back(Ragdoll->Parts[static_cast<std::size_t>(Bone::Head)]);
    // VelocityChange ignores mass, so each push adds exactly 1 to the z velocity and the velocity
    // can be read as the number of pushes. No frame is run before the check, since the joints
    // would spread the motion to the neighbours.
    const Vector3 push{0, 0, 1};
    switch (c.By) {
        case PushBy::OneBone: Ragdoll->AddForce(c.One, push, ForceMode::VelocityChange); break;
        case PushBy::BoneList: Ragdoll->AddForce(c.List, push, ForceMode::VelocityChange); break;
        case PushBy::AllParts: Ragdoll->AddForceToAllParts(push, ForceMode::VelocityChange); break;
    }
    for (int i = 0; i < RagdollController::BONE_COUNT; ++i) {
        const auto bone = static_cast<Bone>(i);
        const auto it = c.Pushes.find(bone);
        // A bone absent from Pushes must have received nothing, so the check covers bystanders as
        // well as targets. In ListNamingTheHeadTwice the head must read 2 and the other fourteen
        // bones 0.
        const int expected = c.By == PushBy::AllParts ? 1 : (it == c.Pushes.end() ? 0 : it->second);
        EXPECT_NEAR(Body(bone)->Velocity().z, static_cast<float>(expected), 1e-4f) << RagdollController::NameOf(bone);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RagdollPushes,
    ::testing::Values(PushCase{"OneBone", PushBy::OneBone, Bone::LeftHand, {}, {{Bone::LeftHand, 1}}},
                      PushCase{"OneBoneWithTwoParts", PushBy::OneBone, Bone::Head, {}, {{Bone::Head, 2}}, true},
                      PushCase{"ListNamingTheHeadTwice", PushBy::BoneList, Bone::Hips, {Bone::Head, Bone::Head},
                               {{Bone::Head, 2}}},
                      PushCase{"ListOfTwoBones", PushBy::BoneList, Bone::Hips, {Bone::RightFoot, Bone::Chest},
                               {{Bone::RightFoot, 1}, {Bone::Chest, 1}}},
                      PushCase{"EmptyList", PushBy::BoneList, Bone::Hips, {}, {}},
                      PushCase{"AllParts", PushBy::AllParts}),
    [](const auto& info) { return info.param.Name; });

// ------------------------------------------------------------------ mass

struct MassCase {
    Bone Part;
    float Expected;  // of a total of 70
};

void PrintTo(const MassCase& c, std::ostream* os) { *os << RagdollController::NameOf(c.Part) << " " << c.Expected; }

class RagdollMass : public RagdollControllerTest, public ::testing::WithParamInterface<MassCase> {};

TEST_P(RagdollMass, EachPartTakesItsShareOfTheTotal) {
    Build();
    // The values in the table below are fixed fractions of 70: 14 is 0.2 for the hips, 0.7 is 0.01
    // for a hand. The old masses play no part in the result.
    Ragdoll->SetTotalMass(70);
    EXPECT_NEAR(Body(GetParam().Part)->Mass(), GetParam().Expected, 1e-4f);
    EXPECT_NEAR(Ragdoll->GetTotalMass(), 70.0f, 1e-3f);
}

// The fifteen values add up to the whole: 28 for hips and chest, 14 and 10.5 for the upper and
// lower legs, 5.6 and 3.5 for the arms, 3.5 for the head, 3.5 for the feet and 1.4 for the hands
// make 70. Changing one share means changing another.
INSTANTIATE_TEST_SUITE_P(
    Of70, RagdollMass,
    ::testing::Values(MassCase{Bone::Hips, 14}, MassCase{Bone::Chest, 14}, MassCase{Bone::LeftUpperLeg, 7},
                      MassCase{Bone::RightUpperLeg, 7}, MassCase{Bone::LeftLowerLeg, 5.25f},
                      MassCase{Bone::RightLowerLeg, 5.25f}, MassCase{Bone::LeftUpperArm, 2.8f},
                      MassCase{Bone::RightUpperArm, 2.8f}, MassCase{Bone::LeftLowerArm, 1.75f},
                      MassCase{Bone::RightLowerArm, 1.75f}, MassCase{Bone::Head, 3.5f},
                      MassCase{Bone::LeftFoot, 1.75f}, MassCase{Bone::RightFoot, 1.75f},
                      MassCase{Bone::LeftHand, 0.7f}, MassCase{Bone::RightHand, 0.7f}),
    [](const auto& info) { return std::string(RagdollController::NameOf(info.param.Part)); });

TEST_F(RagdollControllerTest, TheSharesAddUpToTheWholeTotal) {
    Build();
    for (float total : {1.0f, 55.5f, 120.0f}) {
        Ragdoll->SetTotalMass(total);
        // The tolerance grows with the total because float rounding does: it is 0.00001 for a
        // total of 1 and 0.0012 for 120.
        EXPECT_NEAR(Ragdoll->GetTotalMass(), total, total * 1e-5f) << total;
    }
}

// At is a position in Parts and Value the number written there as its bone. The valid numbers run
// from 0 to 14.
struct BadBoneCase {
    std::string Name;
    std::size_t At;
    int Value;
};

void PrintTo(const BadBoneCase& c, std::ostream* os) { *os << c.Name; }

class RagdollBadBone : public RagdollControllerTest, public ::testing::WithParamInterface<BadBoneCase> {};

TEST_P(RagdollBadBone, IsRefusedBeforeAnyMassIsWritten) {
    Build();
    Ragdoll->Parts[GetParam().At].Bone = static_cast<Bone>(GetParam().Value);
    Ragdoll->SetTotalMass(70);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, RagdollController::BONE_OUT_OF_RANGE_ERROR));
    // Every bone must be checked before the first write. With the bad bone in the last part, a
    // loop that checks and writes part by part would already have changed fourteen masses when it
    // met the error.
    EXPECT_NEAR(Ragdoll->GetTotalMass(), 15 * TestSupport::HumanoidRig::BONE_MASS, 1e-4f);
    // Exact equality is right here, since an untouched mass has gone through no arithmetic.
    for (const auto& part : Ragdoll->Parts) EXPECT_EQ(part.Rigidbody->Mass(), TestSupport::HumanoidRig::BONE_MASS);
}

// 15 is the first number past the last bone and catches an off-by-one in the upper bound, while -1
// needs a lower bound as well. The positions 0, 7 and 14 put the bad part at the start, middle and
// end of the list.
INSTANTIATE_TEST_SUITE_P(Cases, RagdollBadBone,
                         ::testing::Values(BadBoneCase{"FirstPartOneTooFar", 0, 15},
                                           BadBoneCase{"MiddlePartNegative", 7, -1},
                                           BadBoneCase{"LastPartFarOut", 14, 1000}),
                         [](const auto& info) { return info.param.Name; });

// ------------------------------------------------------------------ queries and layers

TEST_F(RagdollControllerTest, ABodyPartIsTheLastOfItsBoneOrAnEmptyOne) {
    Build();
    RagdollController::Part second = Ragdoll->Parts[static_cast<std::size_t>(Bone::Head)];
    // Another transform makes the copy distinguishable from the first head part, so the lookup
    // below shows which of the two it returned.
    second.Transform = &Rig.Root->GetTransform();
    Ragdoll->Parts.push_back(second);
    EXPECT_EQ(Ragdoll->GetBodyPart(Bone::Head).Transform.Get(), &Rig.Root->GetTransform());
    EXPECT_EQ(Ragdoll->GetBodyPart(Bone::Chest).Rigidbody.Get(), Body(Bone::Chest));

    // The extra head part stands at the end, so the first fifteen positions still match the bone
    // numbers and the erase hits the left foot.
    Ragdoll->Parts.erase(Ragdoll->Parts.begin() + static_cast<std::ptrdiff_t>(Bone::LeftFoot));
    const RagdollController::Part none = Ragdoll->GetBodyPart(Bone::LeftFoot);
    // An empty part reads as Hips, just like the real hips part. A caller can tell a miss only by
    // the unset references, not by Bone.
    EXPECT_EQ(none.Bone, Bone::Hips);
    EXPECT_TRUE(none.Rigidbody.IsUnset());
    EXPECT_TRUE(none.Collider.IsUnset());
    EXPECT_TRUE(none.Joint.IsUnset());
    EXPECT_TRUE(none.Transform.IsUnset());
    EXPECT_TRUE(none.SceneObject.IsUnset());
    EXPECT_EQ(Ragdoll->Parts.size(), 15u);  // 15 - 1 + 1: the empty part is not added
}

// Bit n of Mask stands for layer n, and a mask is accepted only if exactly one bit is set: 1u << 8
// gives layer 8.
struct LayerCase {
    std::string Name;
    std::uint32_t Mask;
    int Layer;  // -1: refused
};

void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.Name << " mask " << c.Mask; }

class RagdollLayer : public RagdollControllerTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(RagdollLayer, PartsGoToTheOneLayerOfTheMask) {
    const LayerCase& c = GetParam();
    Build();
    // Layer 3 is none of the layers the cases ask for and differs from the root's 0. So a refused
    // mask shows as 3 kept, and the LayerZero case needs a real change.
    for (const auto& part : Ragdoll->Parts) part.SceneObject->SetLayer(3);
    Ragdoll->SetPartLayer(c.Mask);
    const int expected = c.Layer < 0 ? 3 : c.Layer;
    for (const auto& part : Ragdoll->Parts) EXPECT_EQ(part.SceneObject->Layer(), expected) << part.SceneObject->Name();
    EXPECT_EQ(Logs().Has(LogLevel::Error, RagdollController::LAYER_MASK_ERROR), c.Layer < 0);
    // The root is not a part, so it keeps its layer whatever the mask.
    EXPECT_EQ(Rig.Root->Layer(), 0);
}

// Layer 31 is the top bit, which would be the sign bit of a signed int, so the shift is done on an
// unsigned value. TwoLayers sets bits 2 and 9, which makes 516: not zero, yet still no single
// layer.
INSTANTIATE_TEST_SUITE_P(Masks, RagdollLayer,
                         ::testing::Values(LayerCase{"LayerZero", 1u, 0}, LayerCase{"Layer8", 1u << 8, 8},
                                           LayerCase{"Layer31", 1u << 31, 31}, LayerCase{"NoLayer", 0u, -1},
                                           LayerCase{"TwoLayers", (1u << 2) | (1u << 9), -1},
                                           LayerCase{"EveryLayer", 0xFFFFFFFFu, -1}),
                         [](const auto& info) { return info.param.Name; });

// ------------------------------------------------------------------ creation

struct AwakeCase {
    std::string Name;
    bool OnAwake;
};

void PrintTo(const AwakeCase& c, std::ostream* os) { *os << c.Name; }

class RagdollAwake : public RagdollControllerTest, public ::testing::WithParamInterface<AwakeCase> {};

TEST_P(RagdollAwake, CreationSwitchesOnOnlyWhenAsked) {
    Build({.ActiveRagdollOnAwake = GetParam().OnAwake});
    // Nothing runs between Build and this check, so the switch must be complete when loading ends
    // and not a frame later.
    ExpectSwitched(GetParam().OnAwake);
    EXPECT_EQ(Heard->Count, GetParam().OnAwake ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollAwake,
                         ::testing::Values(AwakeCase{"KeepsTheStoredAnimatedState", false},
                                           AwakeCase{"SwitchesOn", true}),
                         [](const auto& info) { return info.param.Name; });

// ------------------------------------------------------------------ removal

TEST_F(RagdollControllerTest, RemovalTakesThePhysicsOffEveryBoneAtOnceAndThenOnlyLogsForTheEditor) {
    Build();
    Ragdoll->SetRagdoll(true);
    // A few frames let the simulation get going, so the removal meets bodies in motion with their
    // joints in use.
    RunFrames(3);
    Ragdoll->DeleteRagdoll();
    // No frame runs between the removal and this loop, so components merely queued for destruction
    // at the end of the frame would still be found and fail the checks.
    for (int i = 0; i < RagdollController::BONE_COUNT; ++i) {
        const auto bone = static_cast<HumanBone>(i);
        EXPECT_EQ(Rig.Body(bone), nullptr) << i;
        EXPECT_EQ(Rig.ColliderOf(bone), nullptr) << i;
        EXPECT_EQ(Rig.JointOf(bone), nullptr) << i;
    }
    EXPECT_TRUE(Ragdoll->Parts.empty());
    // The hips have no joint to remove: that is noted, nothing fails.
    EXPECT_EQ(Logs().Texts(LogLevel::Info), std::vector<std::string>{RagdollController::NO_PART_JOINT_INFO});
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
    const Vector3 head = Where(Bone::Head);
    RunSeconds(1);
    EXPECT_EQ(Where(Bone::Head), head);  // nothing moves the bones any more

    Logs().Clear();
    // The second call finds an empty list and must pass silently. The log was cleared first so
    // that the note about the hips' joint is not mistaken for a new entry.
    Ragdoll->DeleteRagdoll();
    EXPECT_TRUE(Logs().Entries().empty());
    EXPECT_TRUE(Ragdoll->Parts.empty());
}

// ------------------------------------------------------------------ incomplete characters

TEST_F(RagdollControllerTest, BonesTheSkeletonLacksAreLeftOutWithAnError) {
    // These bones are only left out of the animator's mapping. Their objects and bodies still
    // exist in the rig, which is why the head's body can be inspected below.
    Build({.Unmapped = {HumanBone::Head, HumanBone::LeftFoot}});
    ASSERT_EQ(Ragdoll->Parts.size(), 13u);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, std::string(RagdollController::MISSING_BONE_ERROR) + "Head"));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, std::string(RagdollController::MISSING_BONE_ERROR) + "LeftFoot"));
    EXPECT_EQ(Ragdoll->GetBodyPart(Bone::Head).Bone, Bone::Hips);
    // The remaining parts keep the skeleton's order, but from here on a position in Parts is no
    // longer the same as a bone number.
    EXPECT_EQ(Ragdoll->Parts.back().Bone, Bone::RightHand);

    Ragdoll->SetRagdoll(true);
    EXPECT_FALSE(Body(Bone::Chest)->IsKinematic());
    EXPECT_TRUE(Body(Bone::Head)->IsKinematic());  // not a part: left alone
    Ragdoll->SetTotalMass(70);
    // The shares are not stretched to make up for absent bones: the head's 3.5 and the left foot's
    // 1.75 are simply not handed out, which leaves 64.75.
    EXPECT_NEAR(Ragdoll->GetTotalMass(), 70.0f - 3.5f - 1.75f, 1e-3f);
}

TEST_F(RagdollControllerTest, AMainColliderThatIsNotThereIsReportedAndTheRestSwitches) {
    Build({.MainCollider = false, .HaveMainCollider = true});
    EXPECT_TRUE(Logs().Has(LogLevel::Error, RagdollController::NO_MAIN_COLLIDER_ERROR));
    // The same error has already been logged during preparation. Clearing it makes the next check
    // prove that the switch reports it again.
    Logs().Clear();
    Ragdoll->SetRagdoll(true);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, RagdollController::NO_MAIN_COLLIDER_ERROR));
    EXPECT_FALSE(Rig.Anim->Enabled());
    for (const auto& part : Ragdoll->Parts) {
        EXPECT_FALSE(part.Rigidbody->IsKinematic());
        EXPECT_TRUE(part.Collider->Enabled());
    }
    EXPECT_EQ(Heard->Count, 1);
    EXPECT_TRUE(Ragdoll->IsRagdolled);
}

TEST_F(RagdollControllerTest, AMainColliderWithoutARigidBodyStillSwitches) {
    Collider* shell = nullptr;
    // Build is not used because the main collider here must sit on an object without a rigid body,
    // and the rig's own main collider has one.
    LoadScene([&](Scene& s) {
        Rig = TestSupport::BuildHumanoidRig(s);
        shell = s.CreateObject("Shell")->AddComponent<BoxCollider>();
        Ragdoll = Rig.Root->AddComponent<RagdollController>();
        Ragdoll->HaveMainCollider = true;
        Ragdoll->MainCollider = shell;
        Ragdoll->Initialize();
    });
    EXPECT_TRUE(Logs().Has(LogLevel::Error, RagdollController::NO_MAIN_RIGIDBODY_ERROR));
    Ragdoll->SetRagdoll(true);
    EXPECT_FALSE(shell->Enabled());
    EXPECT_FALSE(Body(Bone::Hips)->IsKinematic());
    // Switching back has to work as well: a main collider without a body is still turned off and
    // on, and only the step for its body drops out.
    Ragdoll->SetRagdoll(false);
    EXPECT_TRUE(shell->Enabled());
}

struct GonePartCase {
    std::string Name;
    bool Rigidbody;  // else the collider
};

void PrintTo(const GonePartCase& c, std::ostream* os) { *os << c.Name; }

class RagdollGonePart : public RagdollControllerTest, public ::testing::WithParamInterface<GonePartCase> {};

TEST_P(RagdollGonePart, IsSkippedWithAnErrorAndTheOthersWork) {
    Build();
    if (GetParam().Rigidbody) {
        // DestroyNow takes effect at once, so the part is left with a reference to a component
        // that is already gone when SetRagdoll reaches it.
        App().DestroyNow(Body(Bone::LeftHand));
    } else {
        App().DestroyNow(Rig.ColliderOf(HumanBone::LeftHand));
    }
    const char* error =
        GetParam().Rigidbody ? RagdollController::NO_PART_RIGIDBODY_ERROR : RagdollController::NO_PART_COLLIDER_ERROR;
    Ragdoll->SetRagdoll(true);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, error));
    EXPECT_FALSE(Body(Bone::RightHand)->IsKinematic());
    EXPECT_TRUE(Rig.ColliderOf(HumanBone::RightHand)->Enabled());
    Ragdoll->AddForceToAllParts({0, 0, 1}, ForceMode::VelocityChange);
    EXPECT_NEAR(Body(Bone::Head)->Velocity().z, 1.0f, 1e-4f);
    Ragdoll->SetTotalMass(70);
    // Only a lost body lowers the total, by the left hand's 0.01 * 70 = 0.7. Without its collider
    // the hand still carries its mass and the sum stays 70.
    const float lost = GetParam().Rigidbody ? 0.7f : 0.0f;
    EXPECT_NEAR(Ragdoll->GetTotalMass(), 70.0f - lost, 1e-3f);
    Ragdoll->DeleteRagdoll();
    EXPECT_TRUE(Ragdoll->Parts.empty());
    EXPECT_EQ(Body(Bone::RightHand), nullptr);
    // The frames after the removal are run so that trouble left behind by the incomplete part
    // would surface here.
    RunSeconds(0.5f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RagdollGonePart,
                         ::testing::Values(GonePartCase{"RigidBody", true}, GonePartCase{"Collider", false}),
                         [](const auto& info) { return info.param.Name; });

TEST_F(RagdollControllerTest, ACharacterWithoutAnAnimatorKeepsItsPartsAndStillSwitchesThem) {
    Build();
    App().DestroyNow(Rig.Anim);
    Logs().Clear();
    const std::size_t before = Ragdoll->Parts.size();
    // A second Initialize would normally build the list anew. With no animator to ask for bones it
    // must keep the fifteen stored parts instead of leaving the list empty, and those are what the
    // switch below works on.
    Ragdoll->Initialize();
    EXPECT_EQ(Ragdoll->Parts.size(), before);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, RagdollController::NO_ANIMATOR_ERROR));
    Ragdoll->SetRagdoll(true);
    EXPECT_FALSE(Body(Bone::Hips)->IsKinematic());
}

// ------------------------------------------------------------------ the part list's collider search

struct ColliderSearchCase {
    std::string Name;
    std::vector<std::string> Children;  // the hand's children, each with a collider unless named "-..."
    int Found;                          // index of the child whose collider is taken, -1 for none
};

void PrintTo(const ColliderSearchCase& c, std::ostream* os) { *os << c.Name; }

// Derives from AppFixture directly because each case builds its own character with a single mapped
// bone, where the full rig's colliders would get in the way.
class RagdollColliderSearch : public TestSupport::AppFixture,
                              public ::testing::WithParamInterface<ColliderSearchCase> {};

TEST_P(RagdollColliderSearch, TheFirstChildNamedAfterTheBodyGivesTheCollider) {
    const ColliderSearchCase& c = GetParam();
    RagdollController* ragdoll = nullptr;
    std::vector<Collider*> colliders;
    LoadScene([&](Scene& s) {
        SceneObject* root = s.CreateObject("Character");
        auto* animator = root->AddComponent<Animator>();
        SceneObject* hand = s.CreateObject("LeftHand", root);
        hand->AddComponent<RigidBody>()->SetKinematic(true);
        animator->SetBoneTransform(HumanBone::LeftHand, &hand->GetTransform());
        for (const std::string& name : c.Children) {
            SceneObject* child = s.CreateObject(name[0] == '-' ? name.substr(1) : name, hand);
            // A null is stored for a child without a collider, so positions in colliders keep
            // matching positions in Children and Found can index both.
            colliders.push_back(name[0] == '-' ? nullptr : child->AddComponent<BoxCollider>());
        }
        ragdoll = root->AddComponent<RagdollController>();
        ragdoll->Initialize();
    });
    ASSERT_EQ(ragdoll->Parts.size(), 1u);  // the other fourteen bones are missing
    // The count is exact, so a hand for which no collider is found adds no error of its own during
    // preparation.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 14);
    const RagdollController::Part& part = ragdoll->Parts[0];
    EXPECT_EQ(part.Bone, Bone::LeftHand);
    EXPECT_EQ(part.Collider.Get(), c.Found < 0 ? nullptr : colliders[static_cast<std::size_t>(c.Found)]);
}

// The match is a case-sensitive search for the body's name anywhere in the child's name. The first
// match ends the search even if that child has no collider: "LeftHandEmpty" yields none although
// "LeftHandBox" behind it has one.
INSTANTIATE_TEST_SUITE_P(
    Cases, RagdollColliderSearch,
    ::testing::Values(ColliderSearchCase{"NamedChildAfterAnother", {"Fingers", "LeftHandCollider"}, 1},
                      ColliderSearchCase{"ExactName", {"LeftHand"}, 0},
                      ColliderSearchCase{"NameInsideALongerOne", {"Big_LeftHand_Box"}, 0},
                      ColliderSearchCase{"CaseMatters", {"lefthandCollider", "LeftHandBox"}, 1},
                      ColliderSearchCase{"SearchStopsAtTheFirstMatch", {"-LeftHandEmpty", "LeftHandBox"}, -1},
                      ColliderSearchCase{"NoMatch", {"Fingers", "Palm"}, -1}, ColliderSearchCase{"NoChildren", {}, -1}),
    [](const auto& info) { return info.param.Name; });
