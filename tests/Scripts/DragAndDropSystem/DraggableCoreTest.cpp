// The drag and drop core: starting, following, hovering and ending a drag,
// and the drop area's holding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Input/Screen.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/Camera.h"
#include "Scripts/DragAndDropSystem/DraggableCore.h"
#include "Scripts/DragAndDropSystem/DropArea.h"
#include "Support/AppFixture.h"
#include "Support/PointerDriver.h"

namespace {

using DragAndDropSystem::DraggableCore;
using DragAndDropSystem::DropArea;
using Engine::Vector3;

constexpr int CAR_LAYER = 9;

// Counts the calls of the protected hooks so that tests can read them from outside. Found rises
// once per hovering frame, not once per car part.
class ProbeDraggable : public DraggableCore {
public:
    int Started = 0;
    int Stopped = 0;
    int Found = 0;

protected:
    void OnStartDragging() override { ++Started; }
    void OnStopDragging() override { ++Stopped; }
    void OnFoundCarPart() override { ++Found; }
};

// Records the hook calls in order with the draggable's name. The hooks can receive null, for
// example when an empty area is told to remove its object.
class ProbeArea : public DropArea {
public:
    std::vector<std::string> Calls;

protected:
    void OnDropObject(DraggableCore* d) override { Calls.push_back(d ? "drop " + d->Object().Name() : "drop none"); }
    void OnRemoveObject(DraggableCore* d) override {
        Calls.push_back(d ? "remove " + d->Object().Name() : "remove none");
    }
};

class DraggableCoreTest : public TestSupport::AppFixture {
protected:
    // A camera looking straight down from 10 above the origin (or, with
    // `tilted`, from behind at a shallow angle), the draggable box at (0, 0.2, 0)
    // and a car box on CAR_LAYER whose top is at (3, 1, 0).
    void Build(bool tilted = false) {
        LoadScene([this, tilted](Engine::Scene& s) {
            Engine::SceneObject* cam = s.CreateObject("Camera");
            if (tilted) {
                cam->GetTransform().SetPosition({0, 2, -10});
                cam->GetTransform().SetRotation(Engine::Quaternion::Euler({10, 0, 0}));
            } else {
                cam->GetTransform().SetPosition({0, 10, 0});
                cam->GetTransform().SetRotation(Engine::Quaternion::Euler({90, 0, 0}));
            }
            cam->AddComponent<Engine::Camera>()->TaggedMain = true;

            Engine::SceneObject* car = s.CreateObject("Car");
            car->SetLayer(CAR_LAYER);
            car->GetTransform().SetPosition({3, 0.5f, 0});
            car->AddComponent<Engine::BoxCollider>(Vector3(1, 1, 1));

            Engine::SceneObject* o = s.CreateObject("Draggable");
            o->GetTransform().SetPosition({0, 0.2f, 0});
            o->AddComponent<Engine::BoxCollider>(Vector3(0.4f, 0.4f, 0.4f));
            // Without gravity a released box stays where it is, so a change of position comes from
            // the drag.
            o->AddComponent<Engine::RigidBody>()->SetUseGravity(false);
            D = o->AddComponent<ProbeDraggable>();
            // The mask has one bit per layer: 1 << 9 is 512, the car's layer alone.
            D->DropAreaLayerMask = 1 << CAR_LAYER;
        });
        Pointer = std::make_unique<TestSupport::PointerDriver>(App());
    }
    Vector3 Pos() const { return D->GetTransform().Position(); }

    ProbeDraggable* D = nullptr;
    std::unique_ptr<TestSupport::PointerDriver> Pointer;
};

TEST_F(DraggableCoreTest, APointerDownStartsADragOnlyWhileDragsAreAllowed) {
    Build();
    D->SetDragActivity(false);
    // The top of the box: its centre at 0.2 plus half its height of 0.4.
    Pointer->Press({0, 0.4f, 0});
    EXPECT_FALSE(D->IsDragging());
    EXPECT_FALSE(D->Body->IsKinematic());
    // Ends the refused press, so that the next one is a new pointer down.
    Pointer->Release();

    D->SetDragActivity(true);
    Pointer->Press({0, 0.4f, 0});
    EXPECT_TRUE(D->IsDragging());
    EXPECT_TRUE(D->Body->IsKinematic());
    EXPECT_EQ(D->Found, 0);
}

TEST_F(DraggableCoreTest, TheStartJumpsToThePointersTargetAtOnce) {
    Build();
    Pointer->MoveTo({1, 0, 1});
    // Called directly, without a press on the box. No frame runs before the check, so the jump
    // must happen inside this call and not through the gradual follow.
    D->StartDragging();
    // Straight to the pointer's point on the plane plus DragOffset.
    EXPECT_TRUE(Vector3::ApproxEqual(Pos(), Vector3(1, 0, 1) + D->DragOffset(), 1e-3f));
    EXPECT_TRUE(D->IsDragging());
}

TEST_F(DraggableCoreTest, TheLiftCompletesAfterDragStartDelayAndTheReleaseEndsTheDrag) {
    Build();
    Pointer->Press({0, 0.4f, 0});
    Pointer->Hold(18);  // 0.32 s with the press frame
    EXPECT_EQ(D->Started, 0);
    // Three more frames make 22, about 0.37 s, so the lift has to end between 0.32 s and 0.37 s.
    Pointer->Hold(3);
    EXPECT_EQ(D->Started, 1);
    Pointer->Release();
    EXPECT_FALSE(D->IsDragging());
    EXPECT_FALSE(D->Body->IsKinematic());
    EXPECT_EQ(D->Stopped, 1);
}

TEST_F(DraggableCoreTest, AReleaseBeforeTheLiftEndsKillsItWithoutOnStartDragging) {
    Build();
    Pointer->Press({0, 0.4f, 0});
    // Six frames with the press, 0.1 s: the lift is still running.
    Pointer->Hold(5);
    Pointer->Release();
    const Vector3 releasedAt = Pos();
    // 40 frames are about 0.67 s, longer than a whole lift, so a tween left alive would show as
    // movement.
    Pointer->Hold(40);
    EXPECT_EQ(D->Started, 0);
    // The stop hook runs although the start hook never did, so a subclass must not rely on the two
    // coming in pairs.
    EXPECT_EQ(D->Stopped, 1);
    // The lift and the turn are gone: nothing moves the box any more.
    EXPECT_TRUE(Vector3::ApproxEqual(Pos(), releasedAt, 1e-5f));
}

// Factor is the share of the remaining way to the target that one frame of FrameDelta seconds
// covers.
struct FollowCase {
    const char* Name;
    float FrameDelta;
    float Factor;
};
// GoogleTest finds this overload and prints the case's name instead of its raw bytes.
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.Name; }

class FollowFactor : public DraggableCoreTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowFactor, IsFrameTimeTimesSixteenClampedToOne) {
    const FollowCase& c = GetParam();
    Build();
    Pointer->SetFrameDelta(c.FrameDelta);
    Pointer->Press({0, 0.4f, 0});
    // The lift moves the box too, so measuring before its end would mix both movements.
    Pointer->HoldSeconds(1.0f);  // the lift is over
    const Vector3 from = Pos();
    const Vector3 target = Vector3(1, 0, -1) + D->DragOffset();
    // The move takes one frame, so the box makes a single follow step: at 1/60 s it covers 16/60,
    // about 27 % of the way.
    Pointer->MoveTo({1, 0, -1});
    EXPECT_TRUE(Vector3::ApproxEqual(Pos(), Vector3::Lerp(from, target, c.Factor), 1e-3f))
        << Pos().x << " " << Pos().z;
}

// 1/16 s gives exactly 1. At 1/10 s the product is 1.6, and without the clamp the box would
// overshoot its target.
INSTANTIATE_TEST_SUITE_P(Cases, FollowFactor,
                         ::testing::Values(FollowCase{"Sixty", 1.0f / 60.0f, 16.0f / 60.0f},
                                           FollowCase{"Thirty", 1.0f / 30.0f, 16.0f / 30.0f},
                                           FollowCase{"Sixteen", 1.0f / 16.0f, 1.0f},
                                           FollowCase{"Ten", 1.0f / 10.0f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(DraggableCoreTest, OverTheCarTheTargetIsTheHitPointAndTheHoverRunsEachFrame) {
    Build();
    Pointer->SetFrameDelta(1.0f / 16.0f);  // follow lands in one frame
    Pointer->Press({0, 0.4f, 0});
    Pointer->HoldSeconds(0.5f);
    Pointer->MoveTo({3, 1, 0});
    // The height is that of the car's top, not of the plane below it; z lies 0.1 in front of the
    // hit point.
    EXPECT_TRUE(Vector3::ApproxEqual(Pos(), {3, 1, -0.1f}, 1e-3f)) << Pos().x << " " << Pos().y << " " << Pos().z;
    EXPECT_EQ(D->Found, 1);
    Pointer->Hold(4);
    // One call in the frame of the move plus four held frames.
    EXPECT_EQ(D->Found, 5);
    Pointer->MoveTo({1, 0, 0});
    Pointer->Hold(2);
    // Off the car the hook is no longer called, so the count stays.
    EXPECT_EQ(D->Found, 5);
}

TEST_F(DraggableCoreTest, AboveTheHorizonTheHeldObjectIsPulledTowardTheOrigin) {
    Build(true);
    Pointer->SetFrameDelta(1.0f / 16.0f);
    D->GetTransform().SetPosition({1, 0.5f, 1});
    // The top edge of the screen looks above the horizon.
    const Engine::Vector2 sky{Engine::Screen::Width() * 0.5f, static_cast<float>(Engine::Screen::Height())};
    // Set in screen coordinates, because a view into the sky has no point on the plane that could
    // be given as a world position.
    Engine::ScriptedPointer::MoveTo(sky);
    App().Frame(1.0f / 16.0f);
    D->StartDragging();
    // The pointer's ray misses the plane, so there is no point to follow. The start takes the box
    // from (1, 0.5, 1) right to the origin.
    EXPECT_TRUE(Vector3::ApproxEqual(Pos(), {0, 0, 0}, 1e-4f));
}

TEST_F(DraggableCoreTest, DisablingEndsTheDragWithoutOnStopDragging) {
    Build();
    Pointer->Press({0, 0.4f, 0});
    // Disabling skips the stop hook, so cleanup placed only in OnStopDragging does not run on this
    // path.
    D->SetEnabled(false);
    EXPECT_FALSE(D->IsDragging());
    EXPECT_EQ(D->Stopped, 0);
    D->SetEnabled(true);
    // The drag is already over, so this late release must not report a stop after the component is
    // enabled again.
    Pointer->Release();
    EXPECT_EQ(D->Stopped, 0);
}

TEST_F(DraggableCoreTest, ADropAreaHoldsOneDraggableWhileItLives) {
    Build();
    ProbeArea* area = App().CreateObject("Area")->AddComponent<ProbeArea>();
    EXPECT_FALSE(area->HasObject());
    area->DropObject(D);
    EXPECT_TRUE(area->HasObject());
    EXPECT_EQ(area->HeldDraggable(), D);
    D->Object().SetActive(false);
    // An inactive object does not count as held, although nobody removed it and no hook ran.
    EXPECT_FALSE(area->HasObject());
    D->Object().SetActive(true);
    // The area kept its link while the object was inactive: this removal still names the
    // draggable. The next one finds nothing and passes null to the hook.
    area->RemoveObject();
    EXPECT_FALSE(area->HasObject());
    area->RemoveObject();
    EXPECT_EQ(area->Calls, (std::vector<std::string>{"drop Draggable", "remove Draggable", "remove none"}));
}

}  // namespace
