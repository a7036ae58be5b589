// A runner-style object moving forward at a speed that changes smoothly.
#include "Vostrel/Scripts/Movement/ForwardMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Movement::ForwardMovement;

namespace {

// Twenty frames a second, so the half second a speed change takes is ten whole frames.
constexpr float STEP = 0.05f;
// Rounds instead of cutting off, because a float quotient can land just below the whole number and
// lose a frame. FramesFor(0.25f) gives 5.
int FramesFor(float seconds) { return static_cast<int>(std::lround(seconds / STEP)); }

enum class Act { None, Start, Stop, Multiplier2 };

struct Step {
    Act Action;
    float Then;  // seconds run after the action
    // The speed expected once Then has run out.
    float Speed;
    // Not the same as a speed above zero: setting the multiplier before any start brings the speed
    // to 20 with IsMoving() still false.
    bool Moving;
};

struct Script {
    std::string Name;
    std::vector<Step> Steps;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Script;
// without it, failures would show the struct as raw bytes.
void PrintTo(const Script& s, std::ostream* os) { *os << s.Name; }

class ForwardMovementTest : public TestSupport::AppFixture {
protected:
    ForwardMovement* Make() {
        LoadScene([&](Scene& s) {
            SceneObject* holder = s.CreateObject("Holder");
            // A parent away from the origin makes local and world positions differ.
            holder->GetTransform().SetPosition({0, 0, 100});
            Runner = s.CreateObject("Runner", holder);
            Runner->GetTransform().SetEulerAngles({0, 90, 0});  // forward is +x
            Mover = Runner->AddComponent<ForwardMovement>();
        });
        return Mover;
    }
    // Both pointers are null until Make() has run, so each test calls it first.
    SceneObject* Runner = nullptr;
    ForwardMovement* Mover = nullptr;
};

// The parameter interface is mixed in, since TestWithParam would bring a second ::testing::Test
// base beside the fixture's own.
class ForwardMovementScripts : public ForwardMovementTest, public ::testing::WithParamInterface<Script> {};

// One mover runs the whole script, so a step starts from the speed the last one left. Stopping
// from 10 leaves 10 - 0.75 * 10 = 2.5 after a quarter second, with the mover still moving. A start
// at that point climbs from 2.5 to 10 over a fresh half second, and a multiplier of 2 climbs to
// 20; both replace the stop, which therefore never ends the move.
TEST_P(ForwardMovementScripts, TheSpeedChangesOverHalfASecond) {
    Make();
    int i = 0;
    for (const Step& s : GetParam().Steps) {
        SCOPED_TRACE("step " + std::to_string(i++));
        switch (s.Action) {
            case Act::Start: Mover->StartMovement(); break;
            case Act::Stop: Mover->StopMovement(); break;
            case Act::Multiplier2: Mover->SetSpeedMultiplier(2); break;
            case Act::None: break;
        }
        RunFrames(FramesFor(s.Then), STEP);
        EXPECT_NEAR(Mover->CurrentSpeed(), s.Speed, 1e-3f);
        EXPECT_EQ(Mover->IsMoving(), s.Moving);
    }
}

// The speed change eases out (quadratic): a quarter second in, three quarters of the way.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ForwardMovementScripts,
    ::testing::Values(
        Script{"StartFromRest", {{Act::Start, 0.25f, 7.5f, true}, {Act::None, 0.25f, 10, true}, {Act::None, 1, 10, true}}},
        Script{"MultiplierDoublesTheSpeed", {{Act::Start, 0.5f, 10, true}, {Act::Multiplier2, 0.5f, 20, true}}},
        Script{"MultiplierBeforeStart", {{Act::Multiplier2, 0.5f, 20, false}, {Act::Start, 0.5f, 20, true}}},
        Script{"StopEndsTheMoveOnlyAtZero",
               {{Act::Start, 0.5f, 10, true}, {Act::Stop, 0.25f, 2.5f, true}, {Act::None, 0.25f, 0, false}}},
        Script{"StartDuringAStopKeepsMoving",
               {{Act::Start, 0.5f, 10, true}, {Act::Stop, 0.25f, 2.5f, true}, {Act::Start, 0.5f, 10, true},
                {Act::None, 1, 10, true}}},
        Script{"MultiplierDuringAStopKeepsMoving",
               {{Act::Start, 0.5f, 10, true}, {Act::Stop, 0.25f, 2.5f, true}, {Act::Multiplier2, 0.5f, 20, true}}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(ForwardMovementTest, MovesAlongItsForwardAxisInTheWorld) {
    Make();
    Mover->StartMovement();
    // Lets the speed reach its full 10 first, so the second measured next runs at constant speed.
    RunFrames(FramesFor(0.5f), STEP);
    const Vector3 before = Runner->GetTransform().Position();
    RunFrames(FramesFor(1.0f), STEP);
    const Vector3 moved = Runner->GetTransform().Position() - before;
    // Twenty frames of 10 * 0.05 = 0.5 each. The turn of 90 degrees maps the forward axis from z
    // to x, so z has to stay put.
    EXPECT_NEAR(moved.x, 10.0f, 1e-3f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-3f);
    // Once stopped it stays where it came to rest.
    Mover->StopMovement();
    // A little longer than the half second of the speed change, so that the stop is surely over.
    RunFrames(FramesFor(0.6f), STEP);
    const Vector3 rest = Runner->GetTransform().Position();
    RunFrames(FramesFor(1.0f), STEP);
    // Compared exactly, because an object at rest must not drift at all.
    EXPECT_EQ(Runner->GetTransform().Position(), rest);
}

TEST_F(ForwardMovementTest, TheSpeedChangeDiesWithTheObject) {
    Make();
    Mover->StartMovement();
    // Two frames are 0.1 s, so the speed change is still running when the object is destroyed.
    RunFrames(2, STEP);
    App().Destroy(Runner);
    // Gives a speed change left behind the frames in which it could run against the destroyed
    // object and log an error.
    RunFrames(FramesFor(1.0f), STEP);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

enum class BadInput { MoveSpeed, Multiplier, CurrentSpeed };

struct BadSpeedCase {
    std::string Name;
    BadInput Where;
    float Value;
};
void PrintTo(const BadSpeedCase& c, std::ostream* os) { *os << c.Name << " (" << c.Value << ")"; }

class ForwardMovementBadSpeed : public ForwardMovementTest, public ::testing::WithParamInterface<BadSpeedCase> {};

// The mover is brought to a steady 10 before the bad value arrives, so any effect on the course
// shows as a distance other than 10 in the following second.
TEST_P(ForwardMovementBadSpeed, IsRefusedWithOneErrorAndTheObjectKeepsItsCourse) {
    const BadSpeedCase& c = GetParam();
    Make();
    Mover->StartMovement();
    RunFrames(FramesFor(1.0f), STEP);
    switch (c.Where) {
        case BadInput::MoveSpeed:
            // A plain field takes any value; the check happens when StartMovement() uses it. The
            // two setters below refuse the value themselves.
            Mover->MoveSpeed = c.Value;
            Mover->StartMovement();
            break;
        case BadInput::Multiplier: Mover->SetSpeedMultiplier(c.Value); break;
        case BadInput::CurrentSpeed: Mover->SetCurrentSpeed(c.Value); break;
    }
    const Vector3 before = Runner->GetTransform().Position();
    RunFrames(FramesFor(1.0f), STEP);
    const Vector3 after = Runner->GetTransform().Position();
    EXPECT_NEAR(after.x - before.x, 10.0f, 1e-3f) << "still at the speed it had";
    EXPECT_EQ(Mover->CurrentSpeed(), 10.0f);
    EXPECT_EQ(Mover->CurrentMultiplier(), 1.0f);
    // Comparing the whole list checks the text and the count together: a second error would fail
    // as well.
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{ForwardMovement::BAD_SPEED_ERROR});
}

// 3e38 is itself a finite float, but times the speed of 10 it passes the float maximum of about
// 3.4e38 and becomes infinite. The refusal therefore has to consider the resulting speed, not just
// the multiplier.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ForwardMovementBadSpeed,
    ::testing::Values(BadSpeedCase{"MoveSpeedNotANumber", BadInput::MoveSpeed, std::nanf("")},
                      BadSpeedCase{"MoveSpeedInfinite", BadInput::MoveSpeed, INFINITY},
                      BadSpeedCase{"MultiplierNotANumber", BadInput::Multiplier, std::nanf("")},
                      BadSpeedCase{"MultiplierTooLargeForTheSpeed", BadInput::Multiplier, 3e38f},
                      BadSpeedCase{"CurrentSpeedNotANumber", BadInput::CurrentSpeed, std::nanf("")},
                      BadSpeedCase{"CurrentSpeedMinusInfinite", BadInput::CurrentSpeed, -INFINITY}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
