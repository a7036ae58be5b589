// An object turned by the player's swipes and settling back to upright.
#include "Vostrel/Scripts/Movement/SwerveRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Input/ScriptedPointer.h"
#include "Engine/Math/Quaternion.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::InputHelpers::SwerveInput;
using Vostrel::Scripts::Movement::SwerveRotation;

namespace {

class SwerveRotationTest : public TestSupport::AppFixture {
protected:
    // The frame length is kept for Swipe(), since how far a sample settles back depends on it as
    // well as on DampenSpeed.
    void Make(float dampen, float frame) {
        _frame = frame;
        LoadScene([&](Scene& s) {
            SceneObject* holder = s.CreateObject("Holder");  // shifted, not turned
            holder->GetTransform().SetPosition({3, 0, 7});
            Body = s.CreateObject("Body", holder);
            Input = s.CreateObject("Controller")->AddComponent<SwerveInput>();
            Input->ActiveOnStart = true;
            Turner = Body->AddComponent<SwerveRotation>();
            Turner->SwerveController = Input;
            Turner->DampenSpeed = dampen;
        });
        ScriptedPointer::Press(_finger);
        // The first frame starts the components and the second samples the press, which gives the
        // first swipe its starting point.
        RunFrames(2, _frame);
    }
    // An offset of 0 still counts as a sample with the finger down, so it turns nothing but lets
    // the body settle.
    void Swipe(float pixels) {
        _finger.x += pixels;
        ScriptedPointer::MoveTo(_finger);
        RunFrames(1, _frame);
    }
    // Signed yaw in degrees (a positive turn brings +z toward +x).
    float Yaw() const {
        const Vector3 f = Body->GetTransform().Forward();
        // Takes x before z, so that forward along +z gives 0 and along +x gives 90. atan2 keeps
        // the sign, so left turns come out negative. The factor converts radians to degrees.
        return std::atan2(f.x, f.z) * 57.29578f;
    }
    SceneObject* Body = nullptr;
    SwerveInput* Input = nullptr;
    SwerveRotation* Turner = nullptr;

private:
    float _frame = 1.0f / 60.0f;
    Vector2 _finger{600, 1300};
};

struct TurnCase {
    std::string Name;
    float Dampen;
    float Frame;
    std::vector<float> Swipes;
    // One entry for each swipe in both lists. Ranges are used because the exact angle depends on
    // how the way back is interpolated.
    std::vector<float> YawMin, YawMax;  // the yaw after each swipe lies within
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.Name; }

class SwerveRotationCases : public SwerveRotationTest, public ::testing::WithParamInterface<TurnCase> {};

// One pixel turns one degree, then the same sample settles back by DampenSpeed * frame time. With
// 20 / 60, a swipe of 30 ends near 20, and two still samples bring it to about 13.3 and 8.9. A
// frame of 0.1 s gives 20 * 0.1 = 2, more than the whole way, and the body must stop upright
// instead of swinging past. With 0 nothing settles, so 30 and 15 add up to 45.
TEST_P(SwerveRotationCases, TurnsAndSettlesBackToUpright) {
    const TurnCase& c = GetParam();
    Make(c.Dampen, c.Frame);
    for (std::size_t i = 0; i < c.Swipes.size(); ++i) {
        SCOPED_TRACE("sample " + std::to_string(i));
        Swipe(c.Swipes[i]);
        EXPECT_GE(Yaw(), c.YawMin[i]);
        EXPECT_LE(Yaw(), c.YawMax[i]);
        // Only the yaw changes: the up axis stays up.
        EXPECT_NEAR(Body->GetTransform().Up().y, 1.0f, 1e-5f);
    }
    // Turning must not shift the body from the place its parent gives it.
    EXPECT_EQ(Body->GetTransform().Position(), Vector3(3, 0, 7));
}

// At 60 frames a second and DampenSpeed 20 each sample goes about a third of the way back.
INSTANTIATE_TEST_SUITE_P(
    Turns, SwerveRotationCases,
    ::testing::Values(
        TurnCase{"ThirtyDegreesThenAThirdBack", 20, 1.0f / 60.0f, {30}, {19.9f}, {20.1f}},
        TurnCase{"LeftTurnsNegative", 20, 1.0f / 60.0f, {-30}, {-20.1f}, {-19.9f}},
        TurnCase{"AStillFingerKeepsSettling", 20, 1.0f / 60.0f, {30, 0, 0}, {19.9f, 13.0f, 8.5f},
                 {20.1f, 13.8f, 9.3f}},
        TurnCase{"NoDampingKeepsTheTurn", 0, 1.0f / 60.0f, {30, 15}, {29.99f, 44.99f}, {30.01f, 45.01f}},
        TurnCase{"ALongFrameSnapsUpright", 20, 0.1f, {30}, {-0.01f}, {0.01f}}),
    [](const auto& info) { return info.param.Name; });

TEST_F(SwerveRotationTest, OnlyAnEnabledTurnerTurnsAndItListensOnce) {
    // Without damping, the yaw is the plain sum of the swipes that took effect.
    Make(0, 1.0f / 60.0f);
    Turner->SetEnabled(false);
    Swipe(30);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
    Turner->SetEnabled(true);
    Turner->SetEnabled(false);
    Turner->SetEnabled(true);
    EXPECT_EQ(Input->OnSwerve.Count(), 1u);
    Swipe(30);
    // 30 and not 60: the swipe made while disabled is lost, and the toggling left no second
    // subscription.
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);
}

TEST_F(SwerveRotationTest, AnInactiveInputTurnsNothing) {
    Make(20, 1.0f / 60.0f);
    Swipe(30);
    const float turned = Yaw();
    Input->StopDetection();
    Swipe(30);
    RunFrames(10);
    // The first swipe leaves the body about 20 degrees off. It stays there exactly, because
    // settling is driven by input samples and not by frames: with detection stopped, neither the
    // swipe nor ten more frames change it.
    EXPECT_EQ(Yaw(), turned);
}

enum class BadSetting { RotationFactor, DampenSpeed };

struct BadTurnCase {
    std::string Name;
    BadSetting Where;
    float Value;
};
void PrintTo(const BadTurnCase& c, std::ostream* os) { *os << c.Name << " (" << c.Value << ")"; }

class SwerveRotationBadSetting : public SwerveRotationTest, public ::testing::WithParamInterface<BadTurnCase> {};

TEST_P(SwerveRotationBadSetting, TurnsNothingAndIsLoggedOnce) {
    const BadTurnCase& c = GetParam();
    // No damping, so the 30 degrees below hold still and any change comes from the bad setting.
    Make(0, 1.0f / 60.0f);
    Swipe(30);
    // An assertion that ends the test, as the later checks mean nothing without this starting
    // angle.
    ASSERT_NEAR(Yaw(), 30.0f, 1e-3f);
    float& setting = c.Where == BadSetting::RotationFactor ? Turner->RotationFactor : Turner->DampenSpeed;
    const float good = setting;
    setting = c.Value;
    for (int i = 0; i < 5; ++i) Swipe(10);
    // A bad DampenSpeed drops the whole sample, the turn as well as the settling. A NaN in the
    // rotation would fail this check too.
    EXPECT_NEAR(Yaw(), 30.0f, 1e-3f);
    EXPECT_NEAR(Body->GetTransform().Up().y, 1.0f, 1e-5f);
    EXPECT_EQ(Logs().Texts(LogLevel::Error), std::vector<std::string>{SwerveRotation::BAD_TURN_ERROR});

    setting = good;
    Swipe(15);
    // 30 + 15: the five refused swipes of 10 are not added afterwards.
    EXPECT_NEAR(Yaw(), 45.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SwerveRotationBadSetting,
    ::testing::Values(BadTurnCase{"RotationFactorNotANumber", BadSetting::RotationFactor, std::nanf("")},
                      BadTurnCase{"RotationFactorInfinite", BadSetting::RotationFactor, -INFINITY},
                      BadTurnCase{"DampenSpeedNotANumber", BadSetting::DampenSpeed, std::nanf("")}),
    [](const auto& info) { return info.param.Name; });

}  // namespace
