// The car turntable: swerve deltas turn the car about its own up axis unless
// a part is held or the merge tutorial runs; it follows the swerve input only
// while enabled.
#include "Scripts/CarSystem/VisualCarRotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Scene.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/Quaternion.h"
#include "Support/AppFixture.h"

namespace {

using CarSystem::VisualCarRotator;
using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
using Vostrel::Scripts::InputHelpers::SwerveInput;
using Vostrel::Scripts::ReferenceValue::BoolRef;

// Build has to run first in each test, because the pointers below stay null until then and Turn
// reads Car.
class VisualCarRotatorTest : public TestSupport::AppFixture {
protected:
    // A car tilted about z (its own up axis is not the world's) on a turntable with speed 0.5.
    void Build(bool withSwerve = true) {
        // Both flags are made before the scene, since the scene builder hands them to the rotator.
        Holding = MakeAsset<BoolRef>("IsHoldingMergable");
        Tutorial = MakeAsset<BoolRef>("IsMergeTutorialActive");
        LoadScene([this, withSwerve](Engine::Scene& s) {
            Swerve = s.CreateObject("Input")->AddComponent<SwerveInput>();
            Car = s.CreateObject("Car");
            Car->GetTransform().SetRotation(TILT);
            Rotator = Car->AddComponent<VisualCarRotator>();
            Rotator->IsHoldingMergable = Holding;
            Rotator->IsMergeTutorialActive = Tutorial;
            Rotator->RotateSpeed = 0.5f;
            // The Input object exists either way, so leaving this out removes only the rotator's
            // reference to it.
            if (withSwerve) Rotator->SwerveInputAccess = Swerve;
        });
        RunFrames(1);
    }
    // The car's turn about its own up axis since it was built, in degrees.
    float Turn() const {
        // Undoing the tilt leaves a plain turn about y, whose forward is (sin, 0, cos) of the
        // angle. A turn of 30 degrees gives x 0.5 and z 0.866, which atan2 reads back as 30;
        // results lie between -180 and 180.
        const Vector3 f = Quaternion::Inverse(TILT) * Car->GetTransform().Forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265358979f;
    }

    static inline const Quaternion TILT = Quaternion::Euler({0.0f, 0.0f, 20.0f});
    BoolRef* Holding = nullptr;
    BoolRef* Tutorial = nullptr;
    SwerveInput* Swerve = nullptr;
    Engine::SceneObject* Car = nullptr;
    VisualCarRotator* Rotator = nullptr;
};

// Turn is the expected angle in degrees: Delta.x times the speed of 0.5, or 0 when a flag is set.
struct TurnCase {
    const char* Name;
    bool Holding, Tutorial;
    Vector2 Delta;
    float Turn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in TurnCase's namespace.
void PrintTo(const TurnCase& c, std::ostream* os) {
    *os << c.Name << " (delta " << c.Delta.x << ", " << c.Delta.y << (c.Holding ? ", holding" : "")
        << (c.Tutorial ? ", tutorial" : "") << ")";
}

class VisualCarRotatorTurn : public VisualCarRotatorTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(VisualCarRotatorTurn, TurnsByTheHorizontalDeltaTimesTheSpeedUnlessPaused) {
    const TurnCase& c = GetParam();
    Build();
    Holding->SetValue(c.Holding);
    Tutorial->SetValue(c.Tutorial);
    // No frame runs before the checks, so the turn has to happen within this call.
    Swerve->OnSwerve.Invoke(c.Delta);
    EXPECT_NEAR(Turn(), c.Turn, 1e-3f);
    // Only about the car's own up axis.
    EXPECT_NEAR((Car->GetTransform().Up() - TILT * Vector3::Up()).Magnitude(), 0.0f, 1e-5f);
}

// Each name becomes part of a test name, so it must be unique and alphanumeric. VerticalIsIgnored
// expects 10 * 0.5 = 5, with nothing from the 500.
INSTANTIATE_TEST_SUITE_P(Cases, VisualCarRotatorTurn,
                         ::testing::Values(TurnCase{"Right", false, false, {60.0f, 0.0f}, 30.0f},
                                           TurnCase{"Left", false, false, {-40.0f, 0.0f}, -20.0f},
                                           TurnCase{"VerticalIsIgnored", false, false, {10.0f, 500.0f}, 5.0f},
                                           TurnCase{"WhileHolding", true, false, {60.0f, 0.0f}, 0.0f},
                                           TurnCase{"DuringTheTutorial", false, true, {60.0f, 0.0f}, 0.0f},
                                           TurnCase{"Both", true, true, {60.0f, 0.0f}, 0.0f}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.Name); });

TEST_F(VisualCarRotatorTest, FollowsTheSwerveInputOnlyWhileEnabled) {
    Build();
    EXPECT_EQ(Swerve->OnSwerve.Count(), 1u);
    Rotator->SetEnabled(false);
    EXPECT_EQ(Swerve->OnSwerve.Count(), 0u);
    Swerve->OnSwerve.Invoke({60.0f, 0.0f});
    EXPECT_NEAR(Turn(), 0.0f, 1e-4f);
    Rotator->SetEnabled(true);
    // Exactly 30 shows that the swerve sent while disabled was not made up for and that enabling
    // again subscribed once; either slip would give 60.
    Swerve->OnSwerve.Invoke({60.0f, 0.0f});
    EXPECT_NEAR(Turn(), 30.0f, 1e-3f);
}

TEST_F(VisualCarRotatorTest, WithoutFlagsTheCarTurnsAndWithoutSwerveInputTheGapIsLogged) {
    Build(false);
    EXPECT_TRUE(Logs().Has(Engine::LogLevel::Error, VisualCarRotator::NO_SWERVE_INPUT_ERROR));
    // Cleared only after Build, which assigns both flags.
    Rotator->IsHoldingMergable.Reset();
    Rotator->IsMergeTutorialActive.Reset();
    // Called directly because no swerve input is connected to deliver the delta; 20 * 0.5 gives
    // the 10 degrees.
    Rotator->RotateVisualCar({20.0f, 0.0f});
    EXPECT_NEAR(Turn(), 10.0f, 1e-3f);
}

}  // namespace
