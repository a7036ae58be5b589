// A target moved sideways by the player's swipes, within its bounds.
#include "Vostrel/Scripts/Movement/SwerveMovement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::InputHelpers::SwerveInput;
using Vostrel::Scripts::Movement::SwerveMovement;

namespace {

// 0.05 s frames on a screen 1242 pixels wide: a swipe of 20 pixels in one
// frame moves the target by 1 at SwerveSpeed 1.
constexpr float STEP = 0.05f;
// Not zero on any axis, so a local position taken for a world position shows up.
const Vector3 HOLDER{10, 2, 5};

class SwerveMovementTest : public TestSupport::AppFixture {
protected:
    // Leaves the scene with the finger already down and sampled once, so that the first Swipe() is
    // measured from the press position. A test that needs another setup has to press for itself.
    void Make(float startX, bool boundaries = true) {
        LoadScene([&](Scene& s) {
            SceneObject* holder = s.CreateObject("Holder");  // shifted, not turned
            holder->GetTransform().SetPosition(HOLDER);
            Target = s.CreateObject("Target", holder);
            Target->GetTransform().SetLocalPosition({startX, 0, 0});
            SceneObject* controller = s.CreateObject("Controller");
            Input = controller->AddComponent<SwerveInput>();
            Input->ActiveOnStart = true;
            Mover = controller->AddComponent<SwerveMovement>();
            // The links are set inside the loader, before the first frame, because the mover keeps
            // the target it takes at creation and ignores later changes of the field.
            Mover->SwerveController = Input;
            Mover->TargetTransform = &Target->GetTransform();
            Mover->Boundaries = boundaries;
        });
        ScriptedPointer::Press(_finger);
        RunFrames(2, STEP);  // first frame, then the press sample
    }
    // One frame in which the finger moves by `pixels`.
    void Swipe(Vector2 pixels) {
        // The pointer takes absolute positions, so the fixture adds up the offsets itself.
        _finger = _finger + pixels;
        ScriptedPointer::MoveTo(_finger);
        RunFrames(1, STEP);
    }
    Vector3 Local() const { return Target->GetTransform().LocalPosition(); }

    SceneObject* Target = nullptr;
    SwerveInput* Input = nullptr;
    SwerveMovement* Mover = nullptr;

private:
    Vector2 _finger{600, 1300};
};

struct SwipeCase {
    std::string Name;
    bool Boundaries;
    float StartX;
    std::vector<Vector2> Swipes;
    // Read by the same index as Swipes, so both lists need the same length.
    std::vector<float> Xs;  // the target's local x after each swipe
};
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.Name; }

class SwerveMovementCases : public SwerveMovementTest, public ::testing::WithParamInterface<SwipeCase> {};

// A move past a bound is cut and the surplus forgotten. From 3.5 a swipe of 20 pixels would reach
// 4.5 and stops at 4; the next one stays at 4; the first swipe back gives 3 at once, without
// working off the lost distance.
TEST_P(SwerveMovementCases, SwipesMoveTheTargetAlongX) {
    const SwipeCase& c = GetParam();
    Make(c.StartX, c.Boundaries);
    for (std::size_t i = 0; i < c.Swipes.size(); ++i) {
        SCOPED_TRACE("swipe " + std::to_string(i));
        Swipe(c.Swipes[i]);
        EXPECT_NEAR(Local().x, c.Xs[i], 1e-4f);
        // Exact, because y and z take no part in the move, not even as a rounding error.
        EXPECT_EQ(Local().y, 0.0f);
        EXPECT_EQ(Local().z, 0.0f);
        // With a parent that is not turned, the move is along the parent's x.
        EXPECT_NEAR(Target->GetTransform().Position().x, HOLDER.x + c.Xs[i], 1e-4f);
    }
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0);
}

// Twenty pixels make one unit and the bounds lie at 4 on either side. From 1, a swipe of -60
// pixels gives 1 - 3 = -2, and 10 more pixels give -1.5. Without boundaries, 200 pixels add 10 in
// one frame: 5.5 becomes 15.5.
INSTANTIATE_TEST_SUITE_P(
    Swipes, SwerveMovementCases,
    ::testing::Values(
        SwipeCase{"EndsExactlyOnTheRightBound", true, 3.5f, {{20, 0}, {20, 0}, {-20, 0}}, {4, 4, 3}},
        SwipeCase{"EndsExactlyOnTheLeftBound", true, -3.5f, {{-20, 0}, {-20, 0}, {20, 0}}, {-4, -4, -3}},
        SwipeCase{"FreeWithinTheBounds", true, 0, {{20, 0}, {-60, 0}, {10, 0}}, {1, -2, -1.5f}},
        SwipeCase{"UpAndDownIsIgnored", true, 1, {{0, 40}, {0, -40}}, {1, 1}},
        SwipeCase{"NoBoundariesNoLimit", false, 3.5f, {{20, 0}, {20, 0}, {200, 0}}, {4.5f, 5.5f, 15.5f}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(SwerveMovementTest, TheTargetTakenAtCreationIsBothReadAndMoved) {
    Make(3.5f);
    // Scene data points the field elsewhere later: the mover keeps its target.
    SceneObject* other = App().CreateObject("Other");
    // Turned, so that a direction taken from this object would push the target along z.
    other->GetTransform().SetEulerAngles({0, 90, 0});
    Mover->TargetTransform = &other->GetTransform();
    Swipe({20, 0});
    // 4 rather than 4.5 shows that the bound is measured on the kept target; the other object, at
    // x 0, has room for the whole step.
    EXPECT_NEAR(Local().x, 4.0f, 1e-4f);
    EXPECT_EQ(Local().z, 0.0f);
    EXPECT_EQ(other->GetTransform().Position(), Vector3(0, 0, 0));
}

TEST_F(SwerveMovementTest, OnlyAnEnabledMoverMovesAndItListensOnce) {
    Make(0);
    Mover->SetEnabled(false);
    Swipe({20, 0});
    // The swipe made while disabled is dropped, not saved up: the final position below is 1, not
    // 2.
    EXPECT_EQ(Local().x, 0.0f);
    Mover->SetEnabled(true);
    Mover->SetEnabled(false);
    Mover->SetEnabled(true);
    // Each enable subscribes and each disable has to unsubscribe. A subscription left over from
    // the toggling would move the target by 2 for one swipe.
    EXPECT_EQ(Input->OnSwerve.Count(), 1u);
    Swipe({20, 0});
    EXPECT_NEAR(Local().x, 1.0f, 1e-4f);
}

TEST_F(SwerveMovementTest, AddSwerveInputUsesTheInputOfItsOwnObject) {
    Make(0);
    SceneObject* o = App().CreateObject("Self");
    auto* mover = o->AddComponent<SwerveMovement>();
    // The object has no input yet, so the first call adds one; the second call has to find that
    // one and reuse it.
    mover->AddSwerveInput();
    auto* input = o->GetComponent<SwerveInput>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(mover->SwerveController.Get(), input);
    mover->AddSwerveInput();
    int inputs = 0;
    // Counts through the component list, because GetComponent hands back a single pointer and
    // could not reveal a duplicate.
    for (const auto& c : o->Components()) inputs += dynamic_cast<SwerveInput*>(c.get()) ? 1 : 0;
    EXPECT_EQ(inputs, 1);
}

// Two half-wired movers: the first has an input but no target, the second a target but no input.
// Each logs its own error once, which makes two in three frames even with a swipe under way.
TEST_F(SwerveMovementTest, WithoutTargetOrInputItLogsAndStaysIdle) {
    LoadScene([&](Scene& s) {
        SceneObject* controller = s.CreateObject("Controller");
        auto* input = controller->AddComponent<SwerveInput>();
        input->ActiveOnStart = true;
        controller->AddComponent<SwerveMovement>()->SwerveController = input;
        s.CreateObject("Lonely")->AddComponent<SwerveMovement>()->TargetTransform =
            &s.CreateObject("Target")->GetTransform();
    });
    ScriptedPointer::Press({100, 100});
    ScriptedPointer::MoveTo({140, 100});
    RunFrames(3, STEP);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, SwerveMovement::NO_TARGET_ERROR));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, SwerveMovement::NO_SWERVE_INPUT_ERROR));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
}

enum class BadSetting { SwerveSpeed, MaxXPosition };

struct BadSwerveCase {
    std::string Name;
    BadSetting Where;
    float Value;
};
void PrintTo(const BadSwerveCase& c, std::ostream* os) { *os << c.Name << " (" << c.Value << ")"; }

class SwerveMovementBadSetting : public SwerveMovementTest, public ::testing::WithParamInterface<BadSwerveCase> {};

TEST_P(SwerveMovementBadSetting, MovesNothingAndIsLoggedOnceUntilItIsANumberAgain) {
    const BadSwerveCase& c = GetParam();
    Make(1.0f);
    // A reference to the mover's own field, so that the assignments below change the running
    // mover.
    float& setting = c.Where == BadSetting::SwerveSpeed ? Mover->SwerveSpeed : Mover->MaxXPosition;
    const float good = setting;
    setting = c.Value;
    for (int i = 0; i < 5; ++i) Swipe({20, 0});
    // NaN equals nothing, itself included, so this also proves that no bad number reached the
    // position.
    EXPECT_EQ(Local(), Vector3(1, 0, 0));
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{SwerveMovement::BAD_STEP_ERROR});

    setting = good;
    Swipe({20, 0});
    // 1 + 1: the five refused swipes are not made up for once the setting is good again.
    EXPECT_NEAR(Local().x, 2.0f, 1e-4f);
    // The good step in between ended the first bad run, so this one is logged afresh.
    setting = c.Value;
    Swipe({20, 0});
    EXPECT_NEAR(Local().x, 2.0f, 1e-4f);
    EXPECT_EQ(Logs().Count(LogLevel::Error), 2) << "a new bad run is told again";
}

// A NaN speed spoils the step itself. A NaN bound is harder to notice: every ordering comparison
// with it is false, so a plain clamp could let the step through unlimited.
INSTANTIATE_TEST_SUITE_P(
    Settings, SwerveMovementBadSetting,
    ::testing::Values(BadSwerveCase{"SwerveSpeedNotANumber", BadSetting::SwerveSpeed, std::nanf("")},
                      BadSwerveCase{"SwerveSpeedInfinite", BadSetting::SwerveSpeed, INFINITY},
                      BadSwerveCase{"MaxXPositionNotANumber", BadSetting::MaxXPosition, std::nanf("")}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
