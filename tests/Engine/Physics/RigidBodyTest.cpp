// Rigid bodies under the world's steps: falling and resting, forces,
// explosions, frozen axes, kinematic bodies, joints and repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Physics/CharacterJoint.h"
#include "Engine/Physics/FixedJoint.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Physics/PhysicsWorld.h"
#include "PhysicsTestScene.h"

using namespace Engine;

namespace {

class RigidBodyTest : public PhysicsTest::PhysicsFixture {};

// Passed as the frame length so that one frame advances the world by one step. Frames of the
// default 1/60 s do not line up with steps, so tests that reason step by step use this value.
constexpr float STEP = 0.02f;

// Checks each component by itself, so a failure names the axis that is off.
void ExpectNear(Vector3 actual, Vector3 expected, float eps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

}  // namespace

TEST_F(RigidBodyTest, BoxFallsAndComesToRestOnAStaticBox) {
    Table();
    SceneObject* box = Box("Box", {0.3f, 3, -0.2f}, {1, 1, 1}, true);

    // Free fall for 0.4 s covers about 0.78 units and reaches about 3.9 units a second, so both
    // limits below have room to spare.
    RunSeconds(0.4f);
    EXPECT_LT(box->GetTransform().Position().y, 2.5f) << "falling";
    EXPECT_LT(Body(box)->Velocity().y, -1.0f);

    RunSeconds(3);
    Vector3 p = box->GetTransform().Position();
    EXPECT_NEAR(p.y, 1.0f, 0.02f);  // resting on the table's top at 0.5
    // The box lands off the table's centre and must not drift sideways while it settles.
    EXPECT_NEAR(p.x, 0.3f, 1e-3f);
    EXPECT_NEAR(p.z, -0.2f, 1e-3f);
    EXPECT_LT(Body(box)->Velocity().Magnitude(), 0.05f);
    EXPECT_LT(Quaternion::Angle(box->GetTransform().Rotation(), Quaternion::Identity()), 1.0f);
}

TEST_F(RigidBodyTest, ForceModesChangeTheVelocityAsDocumented) {
    struct Case {
        ForceMode Mode;
        float Mass;
        Vector3 Push;
        Vector3 Expected;  // velocity after one step of 0.02 s
    };
    // With a push of 4 on a mass of 2: Force gives 4 / 2 * 0.02 = 0.04, Acceleration leaves out
    // the mass and gives 0.08, Impulse leaves out the time and gives 2, VelocityChange leaves out
    // both and gives 4.
    const Case cases[] = {
        {ForceMode::Force, 2, {4, 0, 0}, {4 / 2.0f * STEP, 0, 0}},
        {ForceMode::Acceleration, 2, {4, 0, 0}, {4 * STEP, 0, 0}},
        {ForceMode::Impulse, 2, {4, 0, 0}, {2, 0, 0}},
        {ForceMode::VelocityChange, 2, {0, 0, 4}, {0, 0, 4}},
    };
    std::vector<RigidBody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Ten units apart, so the balls cannot touch and change each other's velocity.
        SceneObject* o = Ball("B" + std::to_string(i), {static_cast<float>(i) * 10, 0, 0}, 0.5f, true);
        RigidBody* rb = Body(o);
        // Gravity would add about -0.196 to y in the one step and hide the effect of the push.
        rb->SetUseGravity(false);
        rb->SetMass(cases[i].Mass);
        rb->AddForce(cases[i].Push, cases[i].Mode);
        bodies.push_back(rb);
    }
    RunFrames(1, STEP);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(bodies[i]->Velocity(), cases[i].Expected, 1e-5f);
    }
    // A kinematic body ignores forces.
    bodies[0]->SetKinematic(true);
    bodies[0]->AddForce({100, 0, 0}, ForceMode::VelocityChange);
    Vector3 before = bodies[0]->GetTransform().Position();
    RunFrames(3, STEP);
    // The body moved at 0.04 units a second when it became kinematic, so an unchanged position
    // also shows that the old speed no longer carries it.
    EXPECT_EQ(bodies[0]->GetTransform().Position(), before);
}

TEST_F(RigidBodyTest, ExplosionPushesAwayFromTheCentreWithLinearFallOff) {
    const Vector3 centre{0, 10, 0};
    const float force = 12, radius = 6;
    struct Case {
        Vector3 Offset;  // from the centre
        float UpwardsModifier;
        float Radius;
        Vector3 Expected;  // velocity change (impulse on a unit mass)
    };
    auto away = [](Vector3 from, float strength) { return from.Normalized() * strength; };
    // Strength is 12 * (1 - distance / 6), measured to the body's centre, not its surface: 8 at
    // distance 2, and 2 at distance 5. Lowering the centre by 1 turns the offset (3, 0, 0) into
    // (3, 1, 0), of length 3.162, which gives a strength of about 5.68 and a slight lift.
    const Case cases[] = {
        {{2, 0, 0}, 0, radius, away({2, 0, 0}, force * (1 - 2.0f / 6))},
        {{0, 0, -5}, 0, radius, away({0, 0, -5}, force * (1 - 5.0f / 6))},
        {{3, 4, 0}, 0, radius, away({3, 4, 0}, force * (1 - 5.0f / 6))},
        {{0, -8, 0}, 0, radius, {0, 0, 0}},                       // beyond the radius
        {{3, 0, 0}, 1, radius, away({3, 1, 0}, force * (1 - std::sqrt(10.0f) / 6))},  // centre lowered by 1
        {{-20, 0, 0}, 0, 0, away({-1, 0, 0}, force)},             // no radius: full strength everywhere
        {{0, 0, 0}, 0, radius, {0, force, 0}},                    // at the centre: straight up
    };
    std::vector<RigidBody*> bodies;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Far apart so they never touch; each explosion is computed from its own shifted centre.
        Vector3 base{static_cast<float>(i) * 50, 0, 0};
        SceneObject* o = Ball("B" + std::to_string(i), base + centre + cases[i].Offset, 0.25f, true);
        RigidBody* rb = Body(o);
        rb->SetUseGravity(false);
        rb->AddExplosionForce(force, base + centre, cases[i].Radius, cases[i].UpwardsModifier, ForceMode::Impulse);
        bodies.push_back(rb);
    }
    // No step has run yet: an impulse shows in the velocity as soon as it is added.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ExpectNear(bodies[i]->Velocity(), cases[i].Expected, 1e-4f);
    }
    // The ordinary force mode spreads the same push over one step.
    SceneObject* o = Ball("Force", {1000, 10, 2}, 0.25f, true);
    Body(o)->SetUseGravity(false);
    Body(o)->AddExplosionForce(force, {1000, 10, 0}, radius);
    RunFrames(1, STEP);
    // The ball is 2 from the centre, so the push is 8, and over one step of 0.02 s on a unit mass
    // that makes 0.16.
    ExpectNear(Body(o)->Velocity(), {0, 0, force * (1 - 2.0f / 6) * STEP}, 1e-5f);
}

TEST_F(RigidBodyTest, FrozenAxesKeepTheirValues) {
    struct Case {
        RigidBodyConstraints Frozen;
        bool XMoves, YMoves, ZMoves, Turns;
    };
    const Case cases[] = {
        {RigidBodyConstraints::None, true, true, true, true},
        {RigidBodyConstraints::FreezePositionX, false, true, true, true},
        {RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation, true, false, true, false},
        {RigidBodyConstraints::FreezeAll, false, false, false, false},
    };
    std::vector<SceneObject*> objects;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject* o = Box("B" + std::to_string(i), {static_cast<float>(i) * 20, 10, 0}, {1, 1, 1}, true);
        RigidBody* rb = Body(o);
        rb->SetConstraints(cases[i].Frozen);
        // Only x and z get a starting speed; y is left to gravity, so each axis has its own reason
        // to move.
        rb->SetVelocity({2, 0, 3});
        rb->AddTorque({0, 5, 5}, ForceMode::VelocityChange);
        objects.push_back(o);
    }
    // 0.4 s: a free box covers about 0.8 in x, 1.2 in z and falls about 0.8, all well over the 0.1
    // that counts as moved.
    RunFrames(20, STEP);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        Vector3 start{static_cast<float>(i) * 20, 10, 0};
        Vector3 p = objects[i]->GetTransform().Position();
        // Comparing two booleans tests both ways: a free axis has to move and a frozen one has to
        // stay.
        EXPECT_EQ(std::fabs(p.x - start.x) > 0.1f, cases[i].XMoves);
        EXPECT_EQ(std::fabs(p.y - start.y) > 0.1f, cases[i].YMoves);
        EXPECT_EQ(std::fabs(p.z - start.z) > 0.1f, cases[i].ZMoves);
        float angle = Quaternion::Angle(objects[i]->GetTransform().Rotation(), Quaternion::Identity());
        EXPECT_EQ(angle > 1.0f, cases[i].Turns);
        if (!cases[i].XMoves) {
            // A frozen axis must hold to within float rounding, far tighter than the 0.1 used
            // above.
            EXPECT_FLOAT_EQ(p.x, start.x);
        }
    }
}

TEST_F(RigidBodyTest, TwoIdenticalRunsGiveIdenticalPoses) {
    auto run = [this] {
        LoadScene([](Scene&) {});
        Table();
        for (int i = 0; i < 24; ++i) {
            SceneObject* o = Box("B" + std::to_string(i),
                                 {static_cast<float>(i % 4) * 0.7f - 1, 1.5f + static_cast<float>(i) * 0.8f,
                                  static_cast<float>(i % 3) * 0.4f},
                                 {0.6f, 0.6f, 0.6f}, true);
            o->GetTransform().SetRotation(Quaternion::Euler(static_cast<float>(i) * 17, static_cast<float>(i) * 31, 5));
        }
        RunFrames(150);
        std::vector<Vector3> poses;
        // Adds two entries per body, the position and then x, y and z of the rotation, in the
        // order FindAll returns the bodies. The table has no rigid body and adds none.
        for (auto* rb : App().FindAll<RigidBody>()) {
            poses.push_back(rb->GetTransform().Position());
            Quaternion q = rb->GetTransform().Rotation();
            poses.push_back({q.x, q.y, q.z});
        }
        return poses;
    };
    std::vector<Vector3> first = run();
    // The second run begins in a new application, so equal results cannot depend on anything the
    // first one left behind.
    RestartApp();
    std::vector<Vector3> second = run();
    // 24 boxes with two entries each; this also keeps the index used below in range.
    ASSERT_EQ(first.size(), 48u);
    // Exact equality without a tolerance, because repeatability here means the same bits of
    // motion, not merely close poses.
    EXPECT_EQ(first, second);
    // The pile really moved: not all boxes are where they started.
    EXPECT_LT(first[2 * 23].y, 1.5f + 23 * 0.8f - 1);
}

TEST_F(RigidBodyTest, KinematicBodyFollowsItsTransformBeforeTheNextQuery) {
    SceneObject* mover = Box("Mover", {0, 0, 0}, {1, 1, 1}, true);
    RigidBody* rb = Body(mover);
    rb->SetKinematic(true);
    RunFrames(2);

    mover->GetTransform().SetPosition({5, 0, 0});
    // No frame runs between the write and the ray, so the query itself has to pick up the new
    // transform.
    auto hit = Physics::Raycast({5, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->RigidBody, rb);
    // From y = 5 down to the box's top at 0.5.
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-4f);
    // Nothing may be left behind at the old place.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::Down()).has_value());

    // Gravity and the steps leave it where its transform says.
    RunFrames(30);
    EXPECT_EQ(mover->GetTransform().Position(), (Vector3{5, 0, 0}));
    // Being moved five units through the transform does not count as speed.
    EXPECT_EQ(rb->Velocity(), Vector3{});
}

TEST_F(RigidBodyTest, KinematicMovePushesADynamicBody) {
    Table();
    SceneObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, true);
    SceneObject* pusher = Box("Pusher", {-2, 1, 0}, {1, 1, 1}, true);
    Body(pusher)->SetKinematic(true);
    RunFrames(20);
    for (int i = 0; i < 40; ++i) {
        // The target is taken up by the next step, so each move is paired with exactly one frame
        // of STEP.
        Body(pusher)->MovePosition(pusher->GetTransform().Position() + Vector3{0.05f, 0, 0});
        RunFrames(1, STEP);
    }
    // 40 moves of 0.05 bring the pusher from -2 to 0.
    EXPECT_NEAR(pusher->GetTransform().Position().x, 0.0f, 1e-4f);
    // The pusher's face ends at x = 0.5, so a box just touching it has its centre at 1.0; the
    // limit leaves room for a little overlap.
    EXPECT_GT(box->GetTransform().Position().x, 0.9f);
}

// A held part is moved by its transform: it shoves what stands in its way and
// leaves it there, so a part dropped beside another still finds it.
TEST_F(RigidBodyTest, AKinematicBodyMovedByItsTransformShovesWhatItMeetsWithoutKnockingItOn) {
    Table();
    SceneObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, true);
    SceneObject* pusher = Box("Pusher", {-1.5f, 1, 0}, {1, 1, 1}, true);
    Body(pusher)->SetKinematic(true);
    RunFrames(20, STEP);
    // One unit at 2.5 units a second: its face sweeps from x = -1 to 0, half a unit into where the box stood.
    for (int i = 0; i < 20; ++i) {
        // Writes the transform instead of calling MovePosition; unlike that call it must not hand
        // the box any lasting speed.
        pusher->GetTransform().SetPosition(pusher->GetTransform().Position() + Vector3{0.05f, 0, 0});
        RunFrames(1, STEP);
    }
    // One more second at rest, in which a box that had been knocked on would slide visibly
    // further.
    RunFrames(50, STEP);
    const float x = box->GetTransform().Position().x;
    // The pusher ends at x = -0.5 with its face at 0, so a box left against it has its centre at
    // 0.5.
    EXPECT_GT(x, 0.45f) << "out of the pusher's way";
    EXPECT_LT(x, 0.6f) << "left at the pusher's face, not sent sliding on";
    EXPECT_EQ(Body(pusher)->Velocity(), Vector3{});
}

TEST_F(RigidBodyTest, WritingTheTransformTeleportsADynamicBody) {
    SceneObject* box = Box("Box", {0, 10, 0}, {1, 1, 1}, true);
    RunFrames(10);
    // Read before the move, because the check below needs the speed the box carried into it.
    Vector3 v = Body(box)->Velocity();
    box->GetTransform().SetPosition({20, 50, 3});
    RunFrames(1, STEP);
    Vector3 p = box->GetTransform().Position();
    EXPECT_NEAR(p.x, 20, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    // The step updates the velocity first and then moves by the new one. With v.y = -1.5, for
    // example, the box drops (1.5 + 0.1962) * 0.02 = 0.034 below 50.
    EXPECT_NEAR(p.y, 50 + (v.y - 9.81f * STEP) * STEP, 1e-3f);  // falls on from there, velocity kept
}

TEST_F(RigidBodyTest, CollidersOnChildrenMoveWithTheirBody) {
    Table();
    // The car has no collider of its own; its shape comes entirely from the two children.
    SceneObject* car = Object("Car", {0, 3, 0});
    car->AddComponent<RigidBody>();
    SceneObject* left = App().CreateObject("Left", car);
    left->GetTransform().SetLocalPosition({-1, 0, 0});
    auto* leftBox = left->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    SceneObject* right = App().CreateObject("Right", car);
    right->GetTransform().SetLocalPosition({1, 0, 0});
    right->AddComponent<BoxCollider>(Vector3{1, 1, 1});

    // The link to the parent's body is in place before any step has run.
    EXPECT_EQ(leftBox->AttachedRigidBody(), Body(car));
    RunSeconds(3);
    EXPECT_NEAR(car->GetTransform().Position().y, 1.0f, 0.02f);
    EXPECT_NEAR(left->GetTransform().Position().x, -1.0f, 0.01f);
    auto hit = Physics::Raycast({1, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->Collider, right->GetComponent<BoxCollider>());
    EXPECT_EQ(hit->RigidBody, Body(car));
    // With a body present the hit reports the body's transform, although the ray struck a child's
    // collider.
    EXPECT_EQ(hit->Transform, &car->GetTransform());

    // Without its body the collider is static where it stands.
    Body(car)->SetEnabled(false);
    EXPECT_EQ(leftBox->AttachedRigidBody(), nullptr);
    hit = Physics::Raycast({-1, 5, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->RigidBody, nullptr);
    // With no body to stand for it, the collider's own transform is reported.
    EXPECT_EQ(hit->Transform, &left->GetTransform());
}

TEST_F(RigidBodyTest, ConvexMeshRestsOnATriangleMeshFloor) {
    SceneObject* floor = Object("Floor", {0, 0, 0});
    // The floor is two triangles over four corners; its last argument is false because it is used
    // as a triangle mesh, while the rock below passes true for convex.
    floor->AddComponent<MeshCollider>(std::vector<Vector3>{{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}},
                                      std::vector<int>{0, 2, 1, 0, 3, 2}, false);
    std::vector<Vector3> cube;
    // The three lowest bits of i pick the signs of x, y and z, which gives every corner once; i =
    // 5 yields (0.5, -0.5, 0.5).
    for (int i = 0; i < 8; ++i) cube.push_back({i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f});
    SceneObject* rock = Object("Rock", {0, 2, 0});
    // The convex shape is made from the points alone, so the index list stays empty.
    rock->AddComponent<MeshCollider>(cube, std::vector<int>{}, true);
    rock->AddComponent<RigidBody>();
    RunSeconds(3);
    EXPECT_NEAR(rock->GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(RigidBodyTest, CharacterJointHoldsABodyToItsAnchor) {
    SceneObject* anchor = Box("Anchor", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
    // Keeps the anchor from falling, so the limb has something fixed to hang from.
    Body(anchor)->SetKinematic(true);
    SceneObject* limb = Box("Limb", {0, 4, 0}, {0.2f, 1, 0.2f}, true);
    auto* joint = limb->AddComponent<CharacterJoint>();
    // In the limb's own space: its centre is at y = 4, so the joint sits at the world point (0,
    // 4.5, 0).
    joint->Anchor = {0, 0.5f, 0};
    joint->ConnectedBody = Body(anchor);
    // Same shape and height but no joint, as proof that an unattached limb really falls in this
    // scene.
    SceneObject* loose = Box("Loose", {10, 4, 0}, {0.2f, 1, 0.2f}, true);

    RunSeconds(2);
    EXPECT_TRUE(joint->InWorld());
    EXPECT_EQ(PhysicsWorld::Current().JointCount(), 1);
    // The limb's top stays on the point where the joint was made.
    EXPECT_NEAR(Vector3::Distance(limb->GetTransform().TransformPoint({0, 0.5f, 0}), {0, 4.5f, 0}), 0.0f, 0.02f);
    // Two seconds of free fall cover about 19.6 units, from 4 down to about -15.6.
    EXPECT_LT(loose->GetTransform().Position().y, -10.0f);

    // Without the joint the limb falls too.
    joint->SetEnabled(false);
    // The world lets go of the joint at once, before the next step.
    EXPECT_EQ(PhysicsWorld::Current().JointCount(), 0);
    RunSeconds(1);
    // From a height of 4, one second of fall covers about 4.9.
    EXPECT_LT(limb->GetTransform().Position().y, 0.0f);
}

// A limb twisted hard either way about its joint's axis stops at that side's limit.
TEST_F(RigidBodyTest, CharacterJointTwistStopsAtEachSidesOwnLimit) {
    struct Case {
        float Low, High;
    };
    // Two of the ranges are lopsided, so limits that were swapped or had their signs turned would
    // stop the limb at the wrong angle.
    for (const Case c : {Case{-20, 70}, Case{-60, 10}, Case{-30, 30}}) {
        for (float push : {1.0f, -1.0f}) {
            SCOPED_TRACE(testing::Message() << "limits " << c.Low << ".." << c.High << ", pushed " << push);
            SceneObject* anchor = Box("Anchor", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, true);
            Body(anchor)->SetKinematic(true);
            SceneObject* limb = Box("Limb", {0, 4, 0}, {0.4f, 1, 0.4f}, true);
            // Leaves the torque as the main load on the joint, so the limb is not also being
            // pulled down.
            Body(limb)->SetUseGravity(false);
            auto* joint = limb->AddComponent<CharacterJoint>();
            joint->Anchor = {0, 0.5f, 0};
            // Twist is measured about this axis, here the limb's long one; the swing axis lies at
            // right angles to it.
            joint->Axis = {0, 1, 0};
            joint->SwingAxis = {1, 0, 0};
            joint->LowTwistLimit = c.Low;
            joint->HighTwistLimit = c.High;
            joint->ConnectedBody = Body(anchor);
            for (int i = 0; i < 120; ++i) {
                // Added anew for each frame, so the limb is still pressed against its limit when
                // it is measured.
                Body(limb)->AddTorque({0, 2.0f * push, 0});
                RunFrames(1);
            }
            const Vector3 r = limb->GetTransform().Right();
            // A yaw by t turns Right into (cos t, 0, -sin t), hence the minus sign. At 70 degrees
            // r is (0.342, 0, -0.940), which reads back as 70.
            const float twist = std::atan2(-r.z, r.x) * Math::Rad2Deg;
            EXPECT_NEAR(twist, push > 0 ? c.High : c.Low, 6.0f);
            App().Destroy(anchor);
            App().Destroy(limb);
            // Lets the queued destruction take effect, as the next round builds its objects in the
            // same place.
            RunFrames(1);
        }
    }
}

TEST_F(RigidBodyTest, FixedJointToTheWorldHoldsThePose) {
    SceneObject* sign = Box("Sign", {0, 3, 0}, {1, 1, 1}, true);
    // No connected body is set, so the sign is held to the world itself. Without the joint it
    // would fall about 4.9 units in the second below.
    sign->AddComponent<FixedJoint>();
    RunSeconds(1);
    EXPECT_NEAR(sign->GetTransform().Position().y, 3.0f, 0.01f);
}

TEST_F(RigidBodyTest, SleepAndWakeUp) {
    Table();
    SceneObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, true);
    RigidBody* rb = Body(box);
    RunFrames(5);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    // Resting bodies fall asleep on their own.
    RunSeconds(4);
    EXPECT_TRUE(rb->IsSleeping());
    // The push wakes the body straight away, not at the next step.
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
}

TEST_F(RigidBodyTest, NoStepWhileTheStepLengthIsZero) {
    SceneObject* box = Box("Box", {0, 10, 0}, {1, 1, 1}, true);
    Time::SetPhysicsStep(0);
    RunFrames(10);
    EXPECT_EQ(box->GetTransform().Position(), (Vector3{0, 10, 0}));
    // Stepping resumes with the usual length; the fall checked below depends on it.
    Time::SetPhysicsStep(Time::DEFAULT_PHYSICS_STEP);
    RunFrames(10);
    EXPECT_LT(box->GetTransform().Position().y, 10.0f);
}

TEST_F(RigidBodyTest, ASleepingBodyMovedByItsTransformWakesAndQueriesSeeItAtOnce) {
    Table();
    SceneObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, true);
    RunSeconds(4);
    // An assertion that stops the test, since everything after it is only meaningful for a body
    // that is asleep.
    ASSERT_TRUE(Body(box)->IsSleeping());
    box->GetTransform().SetPosition({3, 4, 0});
    auto hit = Physics::Raycast({3, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->RigidBody, Body(box));
    // The box's centre is at 4, so its top is at 4.5, and no frame has run since the write.
    EXPECT_NEAR(hit->Point.y, 4.5f, 1e-4f);
    RunSeconds(2);
    // A body that stayed asleep would hang at y = 4. At x = 3 it is still above the table, so it
    // lands at 1.0 again.
    EXPECT_NEAR(box->GetTransform().Position().y, 1.0f, 0.02f);
}

TEST_F(RigidBodyTest, DragAndMovesSetWhileInTheWorldApplyAtTheNextStep) {
    SceneObject* box = Box("Box", {0, 0, 0}, {1, 1, 1}, true);
    RigidBody* rb = Body(box);
    rb->SetUseGravity(false);
    // Lets the body enter the world first, so that the setters below act on a body already being
    // simulated.
    RunFrames(2, STEP);
    rb->SetVelocity({10, 0, 0});
    rb->SetDrag(5);
    RunFrames(10, STEP);
    // Each step divides the speed by 1 + 0.02 * 5 = 1.1, so after ten steps 10 has shrunk to 10 /
    // 1.1^10, about 3.86.
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::pow(1.0f / (1.0f + STEP * 5), 10.0f), 1e-2f);

    rb->SetDrag(0);
    rb->SetVelocity({0, 0, 0});
    // This body is dynamic, yet it reaches its target within one step, however far away that is
    // here.
    rb->MovePosition({0, 7, 0});
    RunFrames(1, STEP);
    EXPECT_NEAR(box->GetTransform().Position().y, 7.0f, 1e-4f);
}

TEST_F(RigidBodyTest, AColliderWithNothingToBuildOutlivesTheBodyItBelongedTo) {
    SceneObject* crate = Object("Crate", {0, 2, 0});
    auto* body = crate->AddComponent<RigidBody>();
    crate->AddComponent<MeshCollider>();  // no mesh: takes no part in physics
    RunFrames(3);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "MeshCollider: the mesh has no points; the collider takes no part in physics"));
    // Takes the body away and brings it back while the collider has no shape, so that both changes
    // have to cope with a collider that is not in the world.
    body->SetEnabled(false);
    RunFrames(3);
    body->SetEnabled(true);
    RunFrames(3);
    // The collider becomes usable only now, and must attach itself to the body that was disabled
    // and enabled in the meantime.
    crate->GetComponent<MeshCollider>()->SetMesh({{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1}});
    RunFrames(3);
    auto hit = Physics::Raycast({0, 10, 0}, Vector3::Down());
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->RigidBody, body);
}

namespace {

// Sets its body's forward velocity before every step, as the car's controller does.
class ForwardDriver : public Component {
public:
    // Has to be set before the first physics step, which reads through it without a check.
    RigidBody* Body = nullptr;
    float Speed = 0;

protected:
    void OnPhysicsStep() override {
        // Keeps x and y as the last step left them and replaces only z, so whatever speed the
        // barrier took away is given back before every step.
        Vector3 v = Body->Velocity();
        v.z = Speed;
        Body->SetVelocity(v);
    }
};

struct BarrierCase {
    // Also becomes the suffix of the generated test's name, so it must be unique and made of
    // letters and digits.
    const char* Name;
    float Speed;
};

// GoogleTest finds this by argument-dependent lookup; without it a failure would show the
// parameter as raw bytes.
void PrintTo(const BarrierCase& c, std::ostream* os) { *os << c.Name << " (" << c.Speed << " u/s)"; }

class DrivenIntoABarrierTest : public PhysicsTest::PhysicsFixture, public ::testing::WithParamInterface<BarrierCase> {};

}  // namespace

// A car-like body (1.6 x 1 x 3, no gravity, height and turning frozen, swept
// for fast motion) is driven into a static barrier every step: it stops at
// the barrier's face and stays there, however fast it is driven, and the
// touch is reported once.
TEST_P(DrivenIntoABarrierTest, TheBodyStaysInFrontOfTheFace) {
    constexpr float FACE_Z = 20.0f;
    constexpr float HALF_LENGTH = 1.5f;
    constexpr float TOLERANCE = 0.05f;
    // The road's top is at y = 0 and the car's underside at 0.05, so the two never touch and the
    // road adds no contact report.
    Box("Road", {0, -0.5f, 0}, {10, 1, 100});
    // Two units deep and centred one behind FACE_Z, which puts its near face exactly at z = 20.
    SceneObject* barrier = Box("Barrier", {0, 2, FACE_Z + 1}, {10, 4, 2});
    // The centre starts at 8.5 and the front at 10, ten units short of the face.
    SceneObject* car = Box("Car", {0, 0.55f, FACE_Z - 10 - HALF_LENGTH}, {1.6f, 1, 3}, true);
    RigidBody* rb = Body(car);
    rb->SetMass(1000);
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotation);
    // At 120 units a second one step covers 2.4 units, more than the barrier's depth of 2. Checked
    // only at the ends of steps, the car could jump clean through.
    rb->SetCollisionDetection(CollisionDetectionMode::ContinuousDynamic);
    auto* driver = car->AddComponent<ForwardDriver>();
    driver->Body = rb;
    driver->Speed = GetParam().Speed;
    auto* contacts = car->AddComponent<PhysicsTest::ContactRecorder>();

    float deepest = -1e9f;
    for (int step = 0; step < 250; ++step) {  // five seconds
        RunFrames(1, STEP);
        // Taken after every step, so a brief dip into the barrier counts even if the car is pushed
        // out again. Negative while the front is still short of the face.
        deepest = std::max(deepest, car->GetTransform().Position().z + HALF_LENGTH - FACE_Z);
    }
    float front = car->GetTransform().Position().z + HALF_LENGTH;
    EXPECT_LE(deepest, TOLERANCE) << "the front went this far past the face";
    // Even the slowest case covers the ten units in one of the five seconds, so every car should
    // be against the face by now.
    EXPECT_NEAR(front, FACE_Z, TOLERANCE) << "pressed against the face at the end";
    EXPECT_NEAR(car->GetTransform().Position().y, 0.55f, 1e-4f);
    // Contact is renewed in every step by the driver, yet only its beginning is reported. The
    // assertion also guards the index below.
    ASSERT_EQ(contacts->Collisions.size(), 1u);
    EXPECT_EQ(contacts->Collisions[0].Object, barrier);
}

INSTANTIATE_TEST_SUITE_P(Speeds, DrivenIntoABarrierTest,
                         ::testing::Values(BarrierCase{"Slow", 10}, BarrierCase{"Brisk", 40}, BarrierCase{"RaceSpeed", 80},
                                           BarrierCase{"Nitro", 120}),
                         [](const ::testing::TestParamInfo<BarrierCase>& info) { return std::string(info.param.Name); });

TEST_F(RigidBodyTest, ANonFiniteVelocityOrTurnIsRefusedAndNeverReachesTheWorld) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each value spoils a different component, so a check that looked at x alone would not pass.
    const Vector3 bad[] = {{nan, 0, 0}, {0, inf, 0}, {0, 0, -inf}};
    for (const Vector3& v : bad) {
        SCOPED_TRACE(::testing::PrintToString(v.x) + "," + ::testing::PrintToString(v.y) + "," +
                     ::testing::PrintToString(v.z));
        LoadScene([](Scene&) {});
        SceneObject* box = Box("Box", {0, 1, 0}, {1, 1, 1}, true);
        SceneObject* waiting = Box("Waiting", {3, 1, 0}, {1, 1, 1}, true);
        Body(box)->SetUseGravity(false);
        Body(waiting)->SetUseGravity(false);
        // Out of the world when its velocity is set, so a bad value could otherwise wait unnoticed
        // until it is enabled.
        Body(waiting)->SetEnabled(false);
        RunFrames(2, STEP);
        // The count below must include only the errors of the calls that follow.
        Logs().Clear();
        // A good velocity first, to show that a refused one leaves it standing rather than
        // resetting it to zero.
        Body(box)->SetVelocity({1, 0, 0});
        Body(box)->SetVelocity(v);
        Body(box)->SetAngularVelocity(v);
        Body(waiting)->SetVelocity(v);  // out of the world: kept for its entry, so refused too
        Body(box)->MoveRotation({v.x, v.y, v.z, 1});
        // One error for each refused call: velocity and angular velocity on the box, velocity on
        // the waiting one, and the rotation.
        EXPECT_EQ(Logs().Count(LogLevel::Error), 4);
        EXPECT_TRUE(Logs().Has(LogLevel::Error, "RigidBody: a force, velocity or position must be finite; ignored"));
        EXPECT_EQ(Body(box)->Velocity(), (Vector3{1, 0, 0}));
        // Enters the world now, where a stored bad velocity would show up in its position.
        Body(waiting)->SetEnabled(true);
        RunFrames(10, STEP);
        for (SceneObject* o : {box, waiting}) {
            Vector3 p = o->GetTransform().Position();
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << o->Name();
            Vector3 u = Body(o)->Velocity();
            EXPECT_TRUE(std::isfinite(u.x) && std::isfinite(u.y) && std::isfinite(u.z)) << o->Name();
        }
        // Ten steps of 0.02 s at one unit a second make 0.2.
        EXPECT_NEAR(box->GetTransform().Position().x, 0.2f, 0.02f) << "kept the last good velocity";
        // Exactly unturned, so neither the angular velocity nor the rotation target got through.
        EXPECT_EQ(box->GetTransform().Rotation(), Quaternion::Identity());
    }
}
