// Pointer-down routing: the UI first, else the ray from the main camera to
// the object that owns the hit collider's rigid body.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Input/PointerDispatch.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Physics/BoxCollider.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/Camera.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Shared between the fixture and its receivers. It is valid only between SetUp and TearDown, and
// receivers dereference it unchecked.
std::vector<std::string>* g_calls = nullptr;

// Notes its label before it throws, so a failing receiver still shows up in the list of calls.
class Receiver : public Component, public PointerDownReceiver {
public:
    explicit Receiver(std::string label, bool throws = false) : _label(std::move(label)), _throws(throws) {}
    void OnPointerDown() override {
        g_calls->push_back(_label);
        if (_throws) throw std::runtime_error("receiver failed");
    }

private:
    std::string _label;
    bool _throws;
};

class PointerDispatchTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        g_calls = &Calls;
    }
    void TearDown() override {
        // Cleared while the vector still exists, so no stale address is left for the next test.
        g_calls = nullptr;
        AppFixture::TearDown();
    }

    // A camera 10 above the origin looking straight down, and the scene's boxes.
    void Build(bool withCamera = true) {
        LoadScene([this, withCamera](Scene& s) {
            if (withCamera) {
                SceneObject* cam = s.CreateObject("Camera");
                cam->GetTransform().SetPosition({0, 10, 0});
                // A pitch of 90 degrees turns the camera's forward axis from +z to straight down.
                cam->GetTransform().SetRotation(Quaternion::Euler({90, 0, 0}));
                Cam = cam->AddComponent<Camera>();
                Cam->TaggedMain = true;
            }
            // A body with a collider on a child: the press goes to the body's object.
            SceneObject* body = s.CreateObject("Body");
            // Kinematic, so gravity does not move the body out of the ray while frames run.
            body->AddComponent<RigidBody>()->SetKinematic(true);
            body->AddComponent<Receiver>("body");
            SceneObject* child = s.CreateObject("Child", body);
            child->AddComponent<BoxCollider>(Vector3(1, 1, 1));
            // Would be called if the press stopped at the collider's own object instead of going
            // to the rigid body's.
            child->AddComponent<Receiver>("child");
            // A static collider: its own object; two receivers, the first throwing.
            SceneObject* loose = s.CreateObject("Static");
            loose->GetTransform().SetPosition({3, 0, 0});
            loose->AddComponent<BoxCollider>(Vector3(1, 1, 1));
            loose->AddComponent<Receiver>("static-1", true);
            loose->AddComponent<Receiver>("static-2");
            // Disabled, so it must stay out of the calls although it sits on the object that is
            // hit.
            loose->AddComponent<Receiver>("static-off")->SetEnabled(false);
            // Above the static box, on the layer the pointer ray does not see.
            SceneObject* hidden = s.CreateObject("Hidden");
            hidden->SetLayer(PointerDispatch::UNPICKABLE_LAYER);
            hidden->GetTransform().SetPosition({3, 2, 0});
            hidden->AddComponent<BoxCollider>(Vector3(1, 1, 1));
            hidden->AddComponent<Receiver>("hidden");
            // Nearer the camera than the body: wins over it.
            SceneObject* top = s.CreateObject("Top");
            top->GetTransform().SetPosition({-3, 3, 0});
            top->AddComponent<BoxCollider>(Vector3(1, 1, 1));
            top->AddComponent<Receiver>("top");
            SceneObject* under = s.CreateObject("Under");
            under->GetTransform().SetPosition({-3, 0, 0});
            under->AddComponent<BoxCollider>(Vector3(1, 1, 1));
            under->AddComponent<Receiver>("under");
        });
    }

    // Turns a world point into the screen position that a press needs. It uses Cam, so Build must
    // have run with a camera; the depth is dropped.
    Vector2 Screen(Vector3 world) const {
        const Vector3 p = Cam->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // Press and release take one frame each, so two frames use up the script and the next call
    // starts with the pointer up.
    std::vector<std::string> PressAt(Vector3 world) {
        Calls.clear();
        ScriptedPointer::Press(Screen(world));
        ScriptedPointer::Release();
        RunFrames(2);
        return Calls;
    }

    Camera* Cam = nullptr;
    std::vector<std::string> Calls;
};

using Strings = std::vector<std::string>;

TEST_F(PointerDispatchTest, APressGoesToTheObjectOfTheHitCollidersRigidBody) {
    Build();
    EXPECT_TRUE(PointerDispatch::IsInstalled());
    EXPECT_EQ(PressAt({0, 0.5f, 0}), Strings{"body"});
}

TEST_F(PointerDispatchTest, AColliderWithoutRigidBodyTakesThePressItselfAndAThrowingReceiverIsLogged) {
    Build();
    // The ray to this point passes through the hidden box first: at height 1.5 it is at x = 2.68,
    // within half a unit of that box's centre at x = 3. The layer mask is what lets it through.
    EXPECT_EQ(PressAt({3, 0.5f, 0}), (Strings{"static-1", "static-2"}));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "receiver failed"));
}

TEST_F(PointerDispatchTest, TheNearestHitWinsAndIgnoredLayersAreNotSeen) {
    Build();
    EXPECT_EQ(PressAt({-3, 3.5f, 0}), Strings{"top"});
    // All bits set includes the layer left out by default, so the hidden box can now be hit.
    PointerDispatch::SetLayerMask(~0);
    EXPECT_EQ(PressAt({3, 2.5f, 0}), Strings{"hidden"});
}

TEST_F(PointerDispatchTest, APressThatHitsNothingOrHasNoCameraGoesNowhere) {
    Build();
    EXPECT_TRUE(PressAt({0, 0, 4}).empty());
    // The camera still exists but is disabled, which counts as having none.
    Cam->SetEnabled(false);
    EXPECT_EQ(PointerDispatch::PickObject({100, 100}), nullptr);
    Calls.clear();
    // The middle of the 1242 by 2688 headless screen, where the view looks straight down on the
    // body. With the camera enabled this tap would hit, so an empty result is due to the camera.
    ScriptedPointer::Tap({621, 1344});
    RunFrames(1);
    EXPECT_TRUE(Calls.empty());
}

TEST_F(PointerDispatchTest, TheUiGetsThePressFirst) {
    Build();
    int uiCalls = 0;
    bool uiTakes = true;
    // Returning true means that the UI has taken the press and no ray is cast. The answer is
    // captured by reference, so the test can change it between presses.
    PointerDispatch::SetUiRouter([&](const PointerState&) {
        ++uiCalls;
        return uiTakes;
    });
    EXPECT_TRUE(PressAt({0, 0.5f, 0}).empty());
    uiTakes = false;
    EXPECT_EQ(PressAt({0, 0.5f, 0}), Strings{"body"});
    // The router is asked once per press, whether or not it takes it.
    EXPECT_EQ(uiCalls, 2);
}

TEST_F(PointerDispatchTest, OnlyPressesAreDispatchedOncePerFrame) {
    Build();
    Calls.clear();
    ScriptedPointer::Press(Screen({0, 0.5f, 0}));
    // Moves over the static box while held; entering another object must not count as a press
    // there.
    ScriptedPointer::MoveTo(Screen({3, 0.5f, 0}));
    ScriptedPointer::Wait(3);
    ScriptedPointer::Release();
    // Press, move, three waits and release make six frames, so the whole script is played.
    RunFrames(6);
    EXPECT_EQ(Calls, Strings{"body"});
}

}  // namespace
