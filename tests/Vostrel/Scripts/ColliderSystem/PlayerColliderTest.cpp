// The car's contact component: every contact that begins reaches the first
// collidable of the touched collider's object, once.
#include "Vostrel/Scripts/ColliderSystem/PlayerCollider.h"

#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"

using Engine::SceneObject;
using Engine::Vector3;
using Vostrel::Scripts::ColliderSystem::ICollidable;
using Vostrel::Scripts::ColliderSystem::PlayerCollider;

namespace {

// One recorded call: who touched, and at which world point.
struct Touch {
    Engine::Transform* By = nullptr;
    Vector3 At;
};

// Being both a component and a collidable, it can be found on a touched object. It keeps the calls
// in order and ends no contact itself, so repeated reports show up as extra entries.
class Recorder : public Engine::Component, public ICollidable {
public:
    void OnCollide(Engine::Transform& transform, Vector3 hitPoint) override { Touches.push_back({&transform, hitPoint}); }
    std::vector<Touch> Touches;
};

// The car is a box 1 wide, 1 high and 2 long, so at height 0.5 it spans y 0 to 1 and z -1 to 1.
// There is no floor; gravity is off so that it keeps that height while driving.
class PlayerColliderTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([this](Engine::Scene& s) {
            Car = s.CreateObject("Car");
            Car->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
            Car->AddComponent<Engine::BoxCollider>(Vector3(1.0f, 1.0f, 2.0f));
            Body = Car->AddComponent<Engine::RigidBody>();
            Body->SetUseGravity(false);
            Car->AddComponent<PlayerCollider>();
        });
    }
    // A box ahead of the car (a trigger or solid) at z, `height` across.
    SceneObject* Box(const char* name, float z, bool trigger, float height = 4.0f) {
        SceneObject* o = App().CreateObject(name);
        o->GetTransform().SetPosition({0.0f, 2.0f, z});
        // With its centre at y 2, the default height of 4 puts the box from y 0 to 4, across the
        // car's whole height.
        o->AddComponent<Engine::BoxCollider>(Vector3(6.0f, height, 1.0f))->SetTrigger(trigger);
        return o;
    }
    // Sets the forward speed again before each frame, because a solid hit would otherwise take it
    // away. The other velocity components are kept. One second at speed 10 covers about 10 units
    // if nothing is in the way.
    void Drive(float seconds, float speed = 10.0f) {
        for (float t = 0; t < seconds; t += FRAME) {
            Vector3 v = Body->Velocity();
            v.z = speed;
            Body->SetVelocity(v);
            RunFrames(1);
        }
    }

    SceneObject* Car = nullptr;
    Engine::RigidBody* Body = nullptr;
};

TEST_F(PlayerColliderTest, ATriggerIsToldOnceWithTheCarAndTheNearestPointOfItsBox) {
    SceneObject* gate = Box("Gate", 5.0f, true);
    auto* recorder = gate->AddComponent<Recorder>();
    // The car's front starts at z 1 and meets the gate at 4.5, so it is inside well before the
    // second ends and stays in contact over several frames.
    Drive(1.0f);
    ASSERT_EQ(recorder->Touches.size(), 1u) << "a contact that persists is not told again";
    EXPECT_EQ(recorder->Touches[0].By, &Car->GetTransform());
    // The gate's box runs z 4.5..5.5 and y 0..4; the car was at its near face.
    const Vector3 at = recorder->Touches[0].At;
    EXPECT_FLOAT_EQ(at.x, 0.0f);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FLOAT_EQ(at.z, 4.5f);
}

TEST_F(PlayerColliderTest, ASolidObjectIsToldWithTheCollisionsFirstContactPoint) {
    SceneObject* wall = Box("Wall", 4.0f, false);
    auto* recorder = wall->AddComponent<Recorder>();
    // The car keeps pushing against the wall for the rest of the second, so a single touch also
    // shows that a lasting collision is not reported again.
    Drive(1.0f);
    ASSERT_EQ(recorder->Touches.size(), 1u);
    EXPECT_EQ(recorder->Touches[0].By, &Car->GetTransform());
    // The wall is 1 thick around z 4, so its near face is at 3.5. The tolerance leaves room for
    // the solver's overlap, and y may be anywhere on the car's front, from 0 to 1.
    EXPECT_NEAR(recorder->Touches[0].At.z, 3.5f, 0.1f) << "on the wall's near face";
    EXPECT_GE(recorder->Touches[0].At.y, 0.0f);
    EXPECT_LE(recorder->Touches[0].At.y, 1.0f);
}

// The recorder added first gets the contact. An object with two collidables therefore depends on
// the order in which its components were added.
TEST_F(PlayerColliderTest, OnlyTheFirstCollidableOfTheTouchedObjectIsTold) {
    SceneObject* gate = Box("Gate", 5.0f, true);
    auto* first = gate->AddComponent<Recorder>();
    auto* second = gate->AddComponent<Recorder>();
    Drive(1.0f);
    EXPECT_EQ(first->Touches.size(), 1u);
    EXPECT_TRUE(second->Touches.empty());
}

// Covers both directions: the first box has a recorder only on its child, the second only on its
// parent. Neither recorder's object has a collider of its own, so a call could only come from a
// search up or down the hierarchy.
TEST_F(PlayerColliderTest, CollidablesOnParentsOrChildrenAreNotSought) {
    SceneObject* plain = Box("Plain", 5.0f, true);
    SceneObject* child = App().CreateObject("Child", plain);
    auto* below = child->AddComponent<Recorder>();
    SceneObject* parent = App().CreateObject("Parent");
    auto* above = parent->AddComponent<Recorder>();
    SceneObject* inner = Box("Inner", 8.0f, true);
    inner->GetTransform().SetParent(&parent->GetTransform(), true);
    Drive(1.5f);
    EXPECT_TRUE(below->Touches.empty());
    EXPECT_TRUE(above->Touches.empty());
    // Guards against an empty success: had the car stopped early, both recorders would be empty
    // too. The second box ends at z 8.5.
    EXPECT_GT(Car->GetTransform().Position().z, 9.0f) << "the car went through both";
    EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), 0);
}

TEST_F(PlayerColliderTest, LeavingAndComingBackIsANewContact) {
    SceneObject* gate = Box("Gate", 5.0f, true);
    auto* recorder = gate->AddComponent<Recorder>();
    // After about 12 units the car's rear is near z 11, clear of the gate's far face at 5.5.
    // Driving back for 1.5 s takes it through the gate again from behind, which counts as a second
    // contact.
    Drive(1.2f);
    ASSERT_EQ(recorder->Touches.size(), 1u);
    Drive(1.5f, -10.0f);
    EXPECT_EQ(recorder->Touches.size(), 2u);
}

}  // namespace
