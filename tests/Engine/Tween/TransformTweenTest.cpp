// Transform tweens: moves, Euler and quaternion rotations, scales, punches, and their binding to the transform.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Starts tweens on transforms of freshly made scene objects, steps frames and compares the pose
// half way and at the end. Half-way checks mostly use linear easing, so the expected pose is the
// midpoint. The later tests turn to lifetime: a tween ends silently with its transform or bound
// owner, and KillTarget picks tweens by that same target. Destroying an object takes effect at the
// end of a frame, so those tests run a frame before they check.
class TransformTween : public TestSupport::AppFixture {
protected:
    // The transform belongs to its scene object, so the returned reference holds only until that
    // object is destroyed.
    Transform& MakeTransform(const std::string& name = "x", SceneObject* parent = nullptr) {
        return App().CreateObject(name, parent)->GetTransform();
    }
    static constexpr float QUARTER = 0.25f;
};

// Compares by the angle between the rotations, in degrees, so small rounding in the components
// does not fail a test. The components are printed only on failure.
void ExpectRotation(Quaternion actual, Quaternion expected, float degrees = 0.1f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees)
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}

// For positions that pass through a parent or an interpolation and may pick up rounding; exact
// landings are compared with EXPECT_EQ instead.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = 1e-4f) {
    EXPECT_TRUE(Vector3::ApproxEqual(actual, expected, eps))
        << "got (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST_F(TransformTween, MovesInWorldOrLocalSpaceOrAlongOneWorldAxis) {
    SceneObject* parent = App().CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    Transform& world = MakeTransform("world", parent);
    Transform& local = MakeTransform("local", parent);
    // The child starts at the parent's world position (10, 0, 0), so half way to (12, 2, 0) is
    // (11, 1, 0). The end equals (2, 2, 0) in the parent's space.
    Tweens::Move(world, {12, 2, 0}, 1.0f).SetEase(Ease::Linear);
    Tweens::MoveLocal(local, {1, 2, 3}, 1.0f).SetEase(Ease::Linear);
    RunFrames(2, QUARTER);
    ExpectNear(world.Position(), {11, 1, 0});
    ExpectNear(local.LocalPosition(), {0.5f, 1, 1.5f});
    RunFrames(2, QUARTER);
    ExpectNear(world.Position(), {12, 2, 0});
    ExpectNear(world.LocalPosition(), {2, 2, 0});
    EXPECT_EQ(local.LocalPosition(), (Vector3{1, 2, 3}));

    // The three axis functions share one signature, so a plain function pointer lets one loop
    // cover them and check that the other two axes stay put.
    struct AxisCase {
        const char* Name;
        TweenHandle (*Start)(Transform&, float, float);
        Vector3 Expected;
    };
    const std::vector<AxisCase> axes = {
        {"x", &Tweens::MoveX, {5, 2, 3}},
        {"y", &Tweens::MoveY, {1, 5, 3}},
        {"z", &Tweens::MoveZ, {1, 2, 5}},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(c.Name);
        Transform& t = MakeTransform(c.Name);
        t.SetPosition({1, 2, 3});
        c.Start(t, 5.0f, 0.5f);
        RunFrames(2, QUARTER);
        EXPECT_EQ(t.Position(), c.Expected);
    }
}

TEST_F(TransformTween, SingleAxisMoveLeavesTheOtherAxesToOtherWriters) {
    Transform& t = MakeTransform();
    Tweens::MoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    RunFrames(1, QUARTER);
    // Moves x and z in the middle of the tween but writes y back unchanged. The tween must write
    // only y; writing a whole stored position would undo the 7 and the -2.
    t.SetPosition({7, t.Position().y, -2});
    RunFrames(3, QUARTER);
    EXPECT_EQ(t.Position(), (Vector3{7, 4, -2}));
}

TEST_F(TransformTween, RelativeAndSpeedBasedMoves) {
    Transform& a = MakeTransform("a");
    a.SetLocalPosition({1, 1, 1});
    // A relative end is an offset from the start: (1, 1, 1) plus (0, 1, 0) here, and 2 + 3 = 5 for
    // b below.
    Tweens::MoveLocal(a, {0, 1, 0}, 1.0f).SetRelative();
    Transform& b = MakeTransform("b");
    b.SetPosition({0, 2, 0});
    Tweens::MoveY(b, 3.0f, 1.0f).SetRelative();
    Transform& c = MakeTransform("c");
    // With SetSpeedBased the last argument is a speed, and the duration is derived from the
    // distance: 10 / 5 = 2 s.
    TweenHandle hc = Tweens::Move(c, {0, 0, 10}, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    RunFrames(4, QUARTER);
    EXPECT_EQ(a.LocalPosition(), (Vector3{1, 2, 1}));
    EXPECT_EQ(b.Position().y, 5.0f);
    ExpectNear(c.Position(), {0, 0, 5});  // 10 units at 5 per second: half way after 1 s
    EXPECT_FLOAT_EQ(hc.Duration(), 2.0f);
    RunFrames(4, QUARTER);
    EXPECT_EQ(c.Position(), (Vector3{0, 0, 10}));
}

// Each angle's difference is wrapped to the nearer side before interpolating. From 10 to 350 the
// raw 340 becomes -20, so half way is 0; from 0 to 270 it becomes -90, so half way is -45.
TEST_F(TransformTween, EulerRotationsTurnEachAngleTheShortWay) {
    struct Case {
        const char* Name;
        Vector3 From, To, Halfway;
    };
    const std::vector<Case> cases = {
        {"quarter turn", {0, 0, 0}, {0, 90, 0}, {0, 45, 0}},
        {"across zero", {0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
        {"270 apart swings through 90", {0, 0, 0}, {0, 270, 0}, {0, -45, 0}},
        {"keeps a tilt", {10, 0, 0}, {10, 90, 0}, {10, 45, 0}},
        {"pitch and roll", {0, 0, 0}, {-30, 0, 60}, {-15, 0, 30}},
        // Euler(170, 0, 0) reads back as (10, 180, 180); the turn still takes 20 degrees of yaw.
        {"folded read-back", {170, 0, 0}, {170, 20, 0}, {170, 10, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Transform& t = MakeTransform(c.Name);
        // The start goes in as a quaternion, so the tween has to recover its angles from that and
        // may get a different but equal triple.
        t.SetRotation(Quaternion::Euler(c.From));
        TweenHandle h = Tweens::Rotate(t, c.To, 1.0f).SetEase(Ease::Linear);
        RunFrames(2, QUARTER);
        ExpectRotation(t.Rotation(), Quaternion::Euler(c.Halfway));
        RunFrames(2, QUARTER);
        ExpectRotation(t.Rotation(), Quaternion::Euler(c.To), 0.05f);
        EXPECT_FALSE(h.IsActive());
    }
}

TEST_F(TransformTween, LocalAndRelativeRotations) {
    SceneObject* parent = App().CreateObject("parent");
    parent->GetTransform().SetRotation(Quaternion::Euler(0, 90, 0));
    Transform& child = MakeTransform("child", parent);
    Tweens::RotateLocal(child, {0, 45, 0}, 0.5f);
    Transform& spinner = MakeTransform("spinner");
    // Relative rotations keep the full angle. Wrapped the short way, 360 would become 0 and the
    // spinner would not move.
    Tweens::RotateLocal(spinner, {0, 360, 0}, 1.0f).SetRelative().SetEase(Ease::Linear);
    RunFrames(2, QUARTER);
    ExpectRotation(child.LocalRotation(), Quaternion::Euler(0, 45, 0), 0.05f);
    // The parent's 90 degrees of yaw add to the local 45.
    ExpectRotation(child.Rotation(), Quaternion::Euler(0, 135, 0), 0.05f);
    ExpectRotation(spinner.LocalRotation(), Quaternion::Euler(0, 180, 0));  // a full turn, not the short way
    RunFrames(2, QUARTER);
    ExpectRotation(spinner.LocalRotation(), Quaternion::Identity(), 0.05f);
}

TEST_F(TransformTween, RotateToAQuaternionTakesTheShortArc) {
    Transform& t = MakeTransform();
    const Quaternion end = Quaternion::AngleAxis(120, Vector3::Up());
    Tweens::RotateTo(t, end, 1.0f).SetEase(Ease::Linear);
    RunFrames(2, QUARTER);
    ExpectRotation(t.Rotation(), Quaternion::AngleAxis(60, Vector3::Up()));
    RunFrames(2, QUARTER);
    // Exact equality: the last step must set the given quaternion itself, not a rounded
    // interpolation of it.
    EXPECT_EQ(t.Rotation(), end);
}

TEST_F(TransformTween, ScalesLandExactly) {
    Transform& a = MakeTransform("a");
    Transform& b = MakeTransform("b");
    b.SetLocalScale({1, 2, 3});
    // The large overshoot carries the scale past 2 on the way, yet the final value must still be
    // exactly 2.
    Tweens::Scale(a, 2.0f, 0.5f).SetEase(Ease::OutBack, 6.0f);
    // A relative scale is added, not multiplied: (1, 2, 3) plus 1 on every axis gives (2, 3, 4).
    Tweens::Scale(b, {1, 1, 1}, 0.5f).SetRelative();
    RunSeconds(0.5f);
    EXPECT_EQ(a.LocalScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(b.LocalScale(), (Vector3{2, 3, 4}));
}

TEST_F(TransformTween, PunchScaleSwingsAboutTheStartAndEndsThere) {
    struct Case {
        int Vibrato;
        float Elasticity;
    };
    // The cases cover several swings, a single swing that has no way back, and elasticity 0, where
    // the backward swings vanish.
    for (Case c : {Case{4, 0.5f}, Case{1, 1.0f}, Case{7, 0.4f}, Case{10, 0.0f}}) {
        SCOPED_TRACE("vibrato " + std::to_string(c.Vibrato) + " elasticity " + std::to_string(c.Elasticity));
        Transform& t = MakeTransform();
        t.SetLocalScale({2, 2, 2});
        TweenHandle h = Tweens::PunchScale(t, {0.5f, 0.5f, 0.5f}, 1.0f, c.Vibrato, c.Elasticity).SetEase(Ease::Linear);
        RunFrames(1);
        EXPECT_GT(t.LocalScale().x, 2.0f);  // the first swing goes toward the punch
        // The starting extremes lie outside the range of the punch, so the first sample replaces
        // both.
        float highest = 0.0f, lowest = 10.0f;
        // Steps of 1/240 s are fine enough to catch the peaks within the tolerances below. With
        // the frame already run, 240 steps cover the whole second, and the loop stops early once
        // the tween has ended.
        for (int i = 0; i < 240 && h.IsActive(); ++i) {
            RunFrames(1, 1.0f / 240.0f);
            highest = std::max(highest, t.LocalScale().x);
            lowest = std::min(lowest, t.LocalScale().x);
        }
        EXPECT_FALSE(h.IsActive());
        EXPECT_EQ(t.LocalScale(), (Vector3{2, 2, 2}));
        // The punch adds at most its full 0.5 to the rest scale of 2, and the first swing must
        // come within 0.01 of that.
        EXPECT_LE(highest, 2.5f + 1e-5f);
        EXPECT_GT(highest, 2.49f);
        if (c.Vibrato > 1) {
            // The first swing back is the largest one away from the punch.
            const float back = 0.5f * c.Elasticity * static_cast<float>(c.Vibrato - 1) / static_cast<float>(c.Vibrato);
            // For vibrato 4 and elasticity 0.5 the swing back is 0.5 * 0.5 * 3 / 4 = 0.1875, so
            // the low is near 1.8125.
            EXPECT_NEAR(lowest, 2.0f - back, 0.01f);
        } else {
            EXPECT_GE(lowest, 2.0f);
        }
    }
}

TEST_F(TransformTween, PunchPositionAndRotationEndAtTheStart) {
    Transform& t = MakeTransform();
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalRotation(Quaternion::Euler(0, 30, 0));
    const Quaternion rest = t.LocalRotation();
    // Both punches act on one transform at once; they write different parts of it and so do not
    // disturb each other.
    Tweens::PunchPosition(t, {0, 1, 0}, 0.5f, 3, 1.0f);
    Tweens::PunchRotation(t, {0, 0, 20}, 0.5f);
    RunFrames(10);
    EXPECT_NE(t.LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_GT(Quaternion::Angle(t.LocalRotation(), rest), 0.5f);
    RunSeconds(0.5f);
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.LocalRotation(), rest);
}

TEST_F(TransformTween, AnEndlessBackAndForthPunchKeepsGoing) {
    Transform& t = MakeTransform();
    TweenHandle h = Tweens::PunchScale(t, {0.15f, 0.15f, 0.15f}, 1.0f, 3, 1.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::Linear);
    // The extra quarter second stops inside the eleventh pass; at a whole second the punch would
    // be at its rest scale and the check below could not tell it from a finished one.
    RunSeconds(10.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_NE(t.LocalScale(), Vector3::One());
    h.Kill();
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTween, DiesSilentlyWithItsTransformButNotWhenDisabled) {
    SceneObject* gone = App().CreateObject("gone");
    SceneObject* hidden = App().CreateObject("hidden");
    int callbacks = 0;
    TweenHandle a = Tweens::Move(gone->GetTransform(), {5, 0, 0}, 1.0f)
                        .OnUpdate([&] { ++callbacks; })
                        .OnComplete([&] { ++callbacks; });
    // Still in its delay when the object dies, so this covers a tween that has not started:
    // neither its start nor anything later may fire.
    TweenHandle delayed = Tweens::Scale(gone->GetTransform(), 3.0f, 1.0f).SetDelay(2.0f).OnStart([&] { ++callbacks; });
    TweenHandle b = Tweens::Move(hidden->GetTransform(), {5, 0, 0}, 1.0f);
    RunFrames(1, QUARTER);
    EXPECT_EQ(callbacks, 1);
    App().Destroy(gone);
    hidden->SetActive(false);
    RunFrames(1, QUARTER);  // destroyed at the end of this frame
    // Updates in the frame that ends with the destruction may still call back, so counting starts
    // afresh after it.
    callbacks = 0;
    RunFrames(10, QUARTER);
    EXPECT_EQ(callbacks, 0);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(delayed.IsActive());
    a.Kill(true);  // no-op
    EXPECT_EQ(callbacks, 0);
    // Disabling the object does not pause its tween, which still reaches its end.
    EXPECT_EQ(hidden->GetTransform().Position(), (Vector3{5, 0, 0}));
    EXPECT_FALSE(b.IsActive());
}

TEST_F(TransformTween, ReadsAsDeadOnceItsTransformIsDestroyed) {
    SceneObject* o = App().CreateObject("o");
    TweenHandle h = Tweens::Move(o->GetTransform(), {5, 0, 0}, 1.0f);
    App().Destroy(o);
    // The object goes at the end of this frame, and the handle must read as dead right after it
    // without waiting for a later tween update.
    RunFrames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// A bare component, needed only as something to bind a tween to.
class Owner : public Component {};

// Covers both kinds of owner, a component and a scene object. The value tween has no transform of
// its own, so the binding alone ends it, part way and without completing.
TEST_F(TransformTween, BoundOwnersEndTheirTweensSilently) {
    SceneObject* o = App().CreateObject("owner");
    Owner* owner = o->AddComponent<Owner>();
    float v = 0;
    int completes = 0;
    TweenHandle h = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                        .BindTo(owner)
                        .OnComplete([&] { ++completes; });
    TweenHandle call = Tweens::DelayedCall(1.0f, [&] { ++completes; }).BindTo(o);
    RunFrames(1, QUARTER);
    App().Destroy(o);  // freed at the end of the next frame
    RunFrames(8, QUARTER);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(call.IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_LT(v, 1.0f);
}

TEST_F(TransformTween, KillTargetKillsTheTweensOfOneTargetOnly) {
    SceneObject* one = App().CreateObject("one");
    SceneObject* two = App().CreateObject("two");
    Transform& t1 = one->GetTransform();
    Transform& t2 = two->GetTransform();
    int completes = 0;
    Tweens::Move(t1, {1, 0, 0}, 1.0f).OnComplete([&] { ++completes; });
    Tweens::Scale(t1, 2.0f, 1.0f).OnComplete([&] { ++completes; });
    TweenHandle other = Tweens::Move(t2, {1, 0, 0}, 1.0f);
    float v = 0;
    // Bound to the scene object, not to its transform, so killing by t1 must pass it over.
    TweenHandle bound = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).BindTo(one);
    RunFrames(1, QUARTER);
    const Vector3 stopped = t1.Position();
    // Kills the move and the scale where they stand: no completion fires and the position stays as
    // it was.
    EXPECT_EQ(Tweens::KillTarget(t1), 2);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(other.IsActive());
    EXPECT_TRUE(bound.IsActive());
    RunFrames(2, QUARTER);
    EXPECT_EQ(t1.Position(), stopped);
    EXPECT_EQ(Tweens::KillTarget(t1), 0);
    EXPECT_EQ(Tweens::KillTarget(*one, true), 1);  // the bound owner
    EXPECT_EQ(v, 1.0f);

    Tweens::Scale(t2, 4.0f, 1.0f).OnComplete([&] { ++completes; });
    // Counts the earlier move and the new scale. Both jump to their ends, but only the scale has a
    // completion callback, so completes goes to 1.
    EXPECT_EQ(Tweens::KillTarget(t2, true), 2);
    EXPECT_EQ(t2.Position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(t2.LocalScale(), (Vector3{4, 4, 4}));
    EXPECT_EQ(completes, 1);
}

TEST_F(TransformTween, RunsAtTheTweenStageAfterPerFrameHandlers) {
    // Records where the target stands before and after the tween stage of one frame. Starting at
    // -1 keeps a handler that did not run apart from a real reading of 0.
    struct Probe : Component {
        Transform* Target = nullptr;
        float SeenInFrame = -1, SeenAfterFrame = -1;
        void OnFrame() override { SeenInFrame = Target->Position().x; }
        void OnAfterFrame() override { SeenAfterFrame = Target->Position().x; }
    };
    Transform& t = MakeTransform();
    Probe* probe = App().CreateObject("probe")->AddComponent<Probe>();
    probe->Target = &t;
    RunFrames(1, QUARTER);  // the probe's first frame
    Tweens::MoveX(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    RunFrames(1, QUARTER);
    // In the same frame OnFrame still sees the old position, while OnAfterFrame sees the first
    // quarter of the move, 4 * 0.25 = 1.
    EXPECT_EQ(probe->SeenInFrame, 0.0f);
    EXPECT_EQ(probe->SeenAfterFrame, 1.0f);
}

}  // namespace
