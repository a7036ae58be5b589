// Contact-begin reports: once per new pair, to the right objects.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Physics/Physics.h"
#include "PhysicsTestScene.h"

using namespace Engine;
using PhysicsTest::ContactRecorder;

namespace {

// Gives these tests a suite name of their own; the scene and the builders come from the base.
class ContactTest : public PhysicsTest::PhysicsFixture {};

// Stands in for a receiver that fails, to show what its exception does to the physics step and to
// the other receivers.
class Thrower : public Component, public ContactReceiver {
protected:
    void OnCollisionBegin(const Collision&) override { throw std::runtime_error("receiver failed"); }
};

}  // namespace

TEST_F(ContactTest, TriggerReportsOneBeginPerNewPair) {
    Table();
    // The gate fills y = 2.5 to 3.5, between the ball's start at 5 and the table top at 0.5, so
    // the fall has to cross it.
    SceneObject* gate = Box("Gate", {0, 3, 0}, {4, 1, 4});
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* gateLog = gate->AddComponent<ContactRecorder>();
    SceneObject* ball = Ball("Ball", {0, 5, 0}, 0.25f, true);
    auto* ballLog = ball->AddComponent<ContactRecorder>();

    RunSeconds(2);  // falls through the gate and lands on the table
    // Table top 0.5 plus radius 0.25 gives the resting height.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.75f, 0.02f) << "a trigger does not stop it";
    ASSERT_EQ(ballLog->Triggers.size(), 1u);
    EXPECT_EQ(ballLog->Triggers[0], gate->GetComponent<BoxCollider>());
    ASSERT_EQ(gateLog->Triggers.size(), 1u);
    EXPECT_EQ(gateLog->Triggers[0], ball->GetComponent<SphereCollider>());
    EXPECT_TRUE(gateLog->Collisions.empty());
    ASSERT_EQ(ballLog->Collisions.size(), 1u) << "the table";

    // Lifted back above the gate, it passes again: a new pair.
    ball->GetTransform().SetPosition({0, 5, 0});
    // The second fall must start from rest like the first, with no speed carried over from the
    // landing.
    Body(ball)->SetVelocity({});
    RunSeconds(2);
    EXPECT_EQ(ballLog->Triggers.size(), 2u);
    EXPECT_EQ(gateLog->Triggers.size(), 2u);

    // Resting inside the trigger reports once, however long it stays.
    SceneObject* other = Ball("Other", {1, 3, 1}, 0.25f, true);
    // Without gravity the ball hangs at the gate's own height, so the pair lasts as long as the
    // test runs. It adds one report to the two from the passes above.
    Body(other)->SetUseGravity(false);
    RunSeconds(1);
    EXPECT_EQ(gateLog->Triggers.size(), 3u);
    RunSeconds(1);
    EXPECT_EQ(gateLog->Triggers.size(), 3u);
}

TEST_F(ContactTest, CollisionBeginComesOnceWithItsContactPoints) {
    SceneObject* table = Table();
    auto* tableLog = table->AddComponent<ContactRecorder>();
    SceneObject* box = Box("Box", {0, 2, 0}, {1, 1, 1}, true);
    auto* boxLog = box->AddComponent<ContactRecorder>();

    RunSeconds(3);  // lands and rests: many steps in touch
    ASSERT_EQ(boxLog->Collisions.size(), 1u);
    // The reference points into the recorder's vector, which a further report could reallocate, so
    // no step may run while it is in use.
    const Collision& seenByBox = boxLog->Collisions[0];
    EXPECT_EQ(seenByBox.Collider, table->GetComponent<BoxCollider>());
    EXPECT_EQ(seenByBox.ThisCollider, box->GetComponent<BoxCollider>());
    // The table has a collider but no rigid body, which is why the body is null here and the
    // object has to be read from its own field.
    EXPECT_EQ(seenByBox.RigidBody, nullptr);
    EXPECT_EQ(seenByBox.Object, table);
    ASSERT_FALSE(seenByBox.Contacts.empty());
    for (const ContactPoint& p : seenByBox.Contacts) {
        EXPECT_NEAR(p.Point.y, 0.5f, 0.05f);
        EXPECT_NEAR(p.Normal.y, 1.0f, 1e-3f);  // from the table toward the box
    }
    ASSERT_EQ(tableLog->Collisions.size(), 1u);
    // The same touch seen from the other side: the body is now the box's and the normal is turned
    // round, as it runs from the other object toward the receiver.
    EXPECT_EQ(tableLog->Collisions[0].RigidBody, Body(box));
    EXPECT_NEAR(tableLog->Collisions[0].Contacts[0].Normal.y, -1.0f, 1e-3f);
    EXPECT_TRUE(boxLog->Triggers.empty());
}

// The wheel has a collider but no rigid body of its own, so it belongs to the car's body. The
// report goes to the receivers on the car, and ThisCollider still tells which part was touched.
TEST_F(ContactTest, ReportsGoToTheObjectOfTheRigidBody) {
    Table();
    SceneObject* car = Object("Car", {0, 2, 0});
    car->AddComponent<RigidBody>();
    auto* carLog = car->AddComponent<ContactRecorder>();
    SceneObject* wheel = App().CreateObject("Wheel", car);
    wheel->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    auto* wheelLog = wheel->AddComponent<ContactRecorder>();
    // A second recorder on the same object differs from the first in being disabled, so its
    // silence can't come from its place in the scene.
    auto* sleepy = car->AddComponent<ContactRecorder>();
    sleepy->SetEnabled(false);

    RunSeconds(2);
    ASSERT_EQ(carLog->Collisions.size(), 1u);
    EXPECT_EQ(carLog->Collisions[0].ThisCollider, wheel->GetComponent<BoxCollider>());
    EXPECT_TRUE(wheelLog->Collisions.empty());
    EXPECT_TRUE(sleepy->Collisions.empty()) << "disabled receivers hear nothing";
}

TEST_F(ContactTest, AThrowingReceiverIsLoggedAndTheOthersStillHear) {
    Table();
    SceneObject* box = Box("Box", {0, 2, 0}, {1, 1, 1}, true);
    // Added ahead of the recorder, so that if receivers are called in the order they were added,
    // an exception that cut the delivery short would leave the recorder empty.
    box->AddComponent<Thrower>();
    auto* log = box->AddComponent<ContactRecorder>();
    RunSeconds(2);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "receiver failed"));
    EXPECT_EQ(log->Collisions.size(), 1u);
}

// The held box is moved by writing its position, first into a solid wall and then into a trigger.
// Neither solid is dynamic, so the wall stays silent, while the zone reports the very same body.
TEST_F(ContactTest, KinematicAndStaticSolidsDoNotReportButTriggersDo) {
    SceneObject* wall = Box("Wall", {0, 0, 0}, {1, 1, 1});
    auto* wallLog = wall->AddComponent<ContactRecorder>();
    SceneObject* zone = Box("Zone", {5, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactRecorder>();
    SceneObject* held = Box("Held", {-3, 0, 0}, {1, 1, 1}, true);
    Body(held)->SetKinematic(true);
    RunFrames(2);
    // At x = 0.2 the held box spans -0.3 to 0.7 and so overlaps the wall, which spans -0.5 to 0.5.
    held->GetTransform().SetPosition({0.2f, 0, 0});  // into the wall
    // The frames between the moves let the simulation take in each position; without them the
    // overlap with the wall would not be tried at all.
    RunFrames(3);
    held->GetTransform().SetPosition({5, 0, 0});  // into the zone
    RunFrames(3);
    EXPECT_TRUE(wallLog->Collisions.empty());
    ASSERT_EQ(zoneLog->Triggers.size(), 1u);
    EXPECT_EQ(zoneLog->Triggers[0], held->GetComponent<BoxCollider>());
}

TEST_F(ContactTest, APairThatSleepsAndWakesIsNotReportedAgainButANewTouchIs) {
    Table();
    SceneObject* box = Box("Box", {0, 1.5f, 0}, {1, 1, 1}, true);
    auto* log = box->AddComponent<ContactRecorder>();
    RunSeconds(4);
    // The sleep has to be real, or the next part would not test waking at all.
    ASSERT_TRUE(Body(box)->IsSleeping());
    ASSERT_EQ(log->Collisions.size(), 1u);

    // A velocity change of 0.5 can carry the box at most about half a unit in the second that
    // follows, so it stays well on the 10-wide table and the pair is not broken.
    Body(box)->AddForce({0.5f, 0, 0}, ForceMode::VelocityChange);  // wakes, slides a little, still touching
    RunSeconds(1);
    EXPECT_EQ(log->Collisions.size(), 1u);

    // Asleep again, then lifted: the write wakes it, it falls and lands anew.
    RunSeconds(4);
    ASSERT_TRUE(Body(box)->IsSleeping());
    box->GetTransform().SetPosition({0, 3, 0});
    RunFrames(2);  // at least one step
    EXPECT_FALSE(Body(box)->IsSleeping());
    // The box is back in the air and the old touch has ended, but an ending is not a report, so
    // the count waits for the landing.
    EXPECT_EQ(log->Collisions.size(), 1u);
    RunSeconds(2);
    EXPECT_EQ(log->Collisions.size(), 2u);
}

TEST_F(ContactTest, AColliderThatLeavesTheWorldEndsItsPairsAndBeginsAgainOnReturn) {
    Table();
    // Centre 1 puts the box's underside at 0.5, just on the table top, so the first touch comes
    // without a fall.
    SceneObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, true);
    auto* log = box->AddComponent<ContactRecorder>();
    RunSeconds(4);  // resting and asleep
    ASSERT_EQ(log->Collisions.size(), 1u);
    auto* collider = box->GetComponent<BoxCollider>();
    collider->SetEnabled(false);
    // A frame has to pass while the collider is off. The box does not move meanwhile, so the
    // second report comes from the collider's return alone.
    RunFrames(1);
    collider->SetEnabled(true);
    RunSeconds(1);
    EXPECT_EQ(log->Collisions.size(), 2u);
    RunSeconds(1);
    EXPECT_EQ(log->Collisions.size(), 2u);
}

// Layers kept apart: a falling box passes a table and a trigger of an ignored
// layer, meets those of other layers, and a fast body's sweep goes through an
// ignored wall; queries still see everything.
TEST_F(ContactTest, IgnoredLayerPairsNeverMeet) {
    // Piece and other share a layer, but only the pair with CAR is ignored. The road therefore
    // acts as the control: it shows that PIECES still collides with other layers.
    constexpr int PIECES = 13, CAR = 12, ROAD = 11;
    Physics::IgnoreLayerCollision(PIECES, CAR);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(CAR, PIECES)) << "both ways";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(PIECES, ROAD));

    Box("Table", {0, 0, 0}, {10, 1, 10}, false, CAR);
    SceneObject* gate = Box("Gate", {0, 3, 0}, {4, 1, 4}, false, CAR);
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    SceneObject* piece = Box("Piece", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true, PIECES);
    auto* pieceLog = piece->AddComponent<ContactRecorder>();
    Box("Road", {20, 0, 0}, {10, 1, 10}, false, ROAD);
    SceneObject* other = Box("Other", {20, 5, 0}, {0.5f, 0.5f, 0.5f}, true, PIECES);
    RunSeconds(2);
    EXPECT_LT(piece->GetTransform().Position().y, -5.0f) << "fell through the car's layer";
    EXPECT_TRUE(pieceLog->Triggers.empty());
    EXPECT_TRUE(pieceLog->Collisions.empty());
    EXPECT_NEAR(other->GetTransform().Position().y, 0.75f, 0.02f) << "rests on the road";
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}).has_value()) << "queries see the ignored layer";

    // A fast body of an ignored layer is not stopped by its own sweep either.
    SceneObject* wall = Box("Wall", {0, 50, 30}, {10, 10, 1}, false, CAR);
    SceneObject* fast = Box("Fast", {0, 50, 0}, {1, 1, 3}, true, PIECES);
    Body(fast)->SetUseGravity(false);
    Body(fast)->SetCollisionDetection(CollisionDetectionMode::ContinuousDynamic);
    // At 80 units a second the body gets from z = 0 to about 80 in one second, well past the wall
    // at 30. Stopped by the wall, it could not pass the limit of 40.
    Body(fast)->SetVelocity({0, 0, 80});
    RunSeconds(1);
    EXPECT_GT(fast->GetTransform().Position().z, wall->GetTransform().Position().z + 10.0f);

    // Meeting again counts for pairs that come close afterwards.
    Physics::IgnoreLayerCollision(CAR, PIECES, false);
    SceneObject* again = Box("Again", {0, 5, 0}, {0.5f, 0.5f, 0.5f}, true, PIECES);
    RunSeconds(2);
    EXPECT_NEAR(again->GetTransform().Position().y, 0.75f, 0.02f);
}

TEST_F(ContactTest, ABadLayerIsRefusedAndTheMatrixStartsOverWithTheApplication) {
    // Valid layers run from 0 to 31, so -1 and 32 are the nearest bad values on either side. Each
    // refused call logs one error.
    Physics::IgnoreLayerCollision(-1, 3);
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              (std::vector<std::string>{LayerCollisionMatrix::BAD_LAYER_ERROR, LayerCollisionMatrix::BAD_LAYER_ERROR}));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 3));
    // A layer can also be set to ignore itself. The restart then has to clear this, or one test's
    // settings would leak into the next.
    Physics::IgnoreLayerCollision(4, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 4));
    RestartApp();
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 4));
}
