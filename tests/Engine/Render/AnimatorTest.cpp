// Animator parameters by id, kept or reset when it stops, and the humanoid bone lookup.
#include "Engine/Render/Animator.h"

#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Each test drives an Animator on a fresh scene object and reads back what it stored. Names are
// hashed to int ids once, and the setters and getters then work by id alone. The later tests put
// that state under strain: the object is switched off and on, or an object whose transform serves
// as a bone is destroyed.
class AnimatorTest : public TestSupport::AppFixture {};

}  // namespace

TEST_F(AnimatorTest, ParametersAreAddressedByIdsFromTheirNames) {
    auto* a = App().CreateObject("toggle")->AddComponent<Animator>();
    const int isOn = Animator::StringToHash("IsOn");
    // The second name is put together at run time, so equal ids must come from the characters and
    // not from the address of a literal.
    EXPECT_EQ(isOn, Animator::StringToHash(std::string("Is") + "On"));
    EXPECT_NE(isOn, Animator::StringToHash("isOn"));
    EXPECT_FALSE(a->GetBool(isOn));
    a->SetBool(isOn, true);
    a->SetInteger(Animator::StringToHash("Gear"), 3);
    a->SetFloat(Animator::StringToHash("Speed"), 2.5f);
    EXPECT_TRUE(a->GetBool(isOn));
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Gear")), 3);
    EXPECT_FLOAT_EQ(a->GetFloat(Animator::StringToHash("Speed")), 2.5f);
    // An id that was never set reads as 0, just as the unset bool above reads as false.
    EXPECT_EQ(a->GetInteger(Animator::StringToHash("Missing")), 0);
}

TEST_F(AnimatorTest, ParametersResetWhenItStopsUnlessItKeepsItsState) {
    const int isOn = Animator::StringToHash("IsOn");
    for (bool keep : {false, true}) {
        SceneObject* o = App().CreateObject("toggle");
        auto* a = o->AddComponent<Animator>();
        a->KeepStateOnDisable = keep;
        a->SetBool(isOn, true);
        // Switching the object off is what stops the animator. With keep false the bool falls back
        // to false, with keep true it is still true afterwards.
        o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(a->GetBool(isOn), keep) << "keep " << keep;
    }
}

TEST_F(AnimatorTest, BonesMapToTheirTransformsAndDeadOrUnknownOnesToNone) {
    SceneObject* body = App().CreateObject("body");
    SceneObject* head = App().CreateObject("head", body);
    auto* a = body->AddComponent<Animator>();
    a->SetBoneTransform(HumanBone::Head, &head->GetTransform());
    a->SetBoneTransform(HumanBone::Hips, &body->GetTransform());
    EXPECT_EQ(a->GetBoneTransform(HumanBone::Head), &head->GetTransform());
    EXPECT_EQ(a->GetBoneTransform(HumanBone::Hips), &body->GetTransform());
    EXPECT_EQ(a->GetBoneTransform(HumanBone::LeftHand), nullptr);
    // The value 99 names no bone, so the lookup has to check its range before using it as a key.
    EXPECT_EQ(a->GetBoneTransform(static_cast<HumanBone>(99)), nullptr);
    App().Destroy(head);
    // The bone is read only after a frame has passed since Destroy, so the test fixes the answer
    // for that state and not for the moment right after the call.
    RunFrames(1);
    EXPECT_EQ(a->GetBoneTransform(HumanBone::Head), nullptr);
}
