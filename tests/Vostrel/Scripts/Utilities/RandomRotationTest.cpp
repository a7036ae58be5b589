// Random world angles in steps of Sensitivity on the marked axes.
#include "Vostrel/Scripts/Utilities/RandomRotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Random.h"
#include "Engine/Math/Quaternion.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::RandomRotation;

namespace {

// X, Y and Z mark the axes to randomize, and Sensitivity is the step in degrees, where 0 is
// allowed.
struct RotationCase {
    std::string Name;
    bool X, Y, Z;
    int Sensitivity;
};
void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.Name; }

class RandomRotationCases : public TestSupport::AppFixture, public ::testing::WithParamInterface<RotationCase> {};

// The angle the axis should show for a draw r (the draw sequence is replayed from the seed).
float Expected(float r, int sensitivity) {
    // Rounds the draw down to a whole number of steps: r = 200 with step 90 gives floor(2.22) * 90
    // = 180. A step of 0 is answered first, because it would otherwise be the divisor.
    return sensitivity == 0 ? 0.0f : static_cast<float>(sensitivity * static_cast<int>(std::floor(r / sensitivity)));
}

TEST_P(RandomRotationCases, SnapsTheMarkedAxesToMultiplesOfTheStep) {
    const RotationCase& c = GetParam();
    const Vector3 start(10, 20, 30);
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = App().CreateObject("Rock");
        o->GetTransform().SetEulerAngles(start);
        auto* rot = o->AddComponent<RandomRotation>();
        rot->X = c.X;
        rot->Y = c.Y;
        rot->Z = c.Z;
        rot->Sensitivity = c.Sensitivity;
        // The expected angles are drawn first and the generator is then put back to this saved
        // state, so Randomize sees the same numbers.
        const Random::State saved = Random::Current();
        Vector3 expected = start;
        // Draws are made in the order x, y, z and for marked axes only. Randomize must consume
        // them the same way, as one extra draw would shift the later axes.
        if (c.X) expected.x = Expected(Random::Range(0.0f, 360.0f), c.Sensitivity);
        if (c.Y) expected.y = Expected(Random::Range(0.0f, 360.0f), c.Sensitivity);
        if (c.Z) expected.z = Expected(Random::Range(0.0f, 360.0f), c.Sensitivity);
        Random::Current() = saved;
        rot->Randomize();
        // Whole rotations are compared because different Euler angles can describe the same
        // rotation.
        const float angle = Quaternion::Angle(o->GetTransform().Rotation(), Quaternion::Euler(expected));
        EXPECT_LT(angle, 0.1f) << "draw " << i;  // the angle between rotations reads coarsely near 0
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomRotationCases,
                         ::testing::Values(RotationCase{"OnlyYInRightAngles", false, true, false, 90},
                                           RotationCase{"AllAxesIn45", true, true, true, 45},
                                           RotationCase{"ZeroStepGivesZero", false, true, true, 0},
                                           RotationCase{"NothingMarkedKeepsAll", false, false, false, 90}),
                         [](const auto& info) { return info.param.Name; });

class RandomRotationTest : public TestSupport::AppFixture {};

TEST_F(RandomRotationTest, OnlyYMarkedKeepsTheOtherAnglesAndGivesRightAngles) {
    for (int i = 0; i < 20; ++i) {
        SceneObject* o = App().CreateObject("Rock");
        o->GetTransform().SetEulerAngles({10, 33, 30});
        auto* rot = o->AddComponent<RandomRotation>();
        // Sensitivity is left at its default, so this also pins that the default step yields right
        // angles.
        rot->Y = true;
        rot->Randomize();
        const Vector3 e = o->GetTransform().EulerAngles();
        EXPECT_NEAR(e.x, 10.0f, 1e-3f);
        EXPECT_NEAR(e.z, 30.0f, 1e-3f);
        // The added 0.01 keeps an angle just under a multiple from reading as almost 90: 179.995
        // becomes 180.005 and leaves 0.005.
        const float y = std::fmod(e.y + 0.01f, 90.0f);
        EXPECT_LT(y, 0.02f) << e.y;
    }
}

TEST_F(RandomRotationTest, RandomizesOnEnableWhenAsked) {
    SceneObject* o = App().CreateObject("Rock");
    // The object stays inactive until the fields are set, so the enabling below already sees them.
    // The start angle of 45 is no multiple of 90 and would fail the check if nothing were
    // randomized.
    o->SetActive(false);
    o->GetTransform().SetEulerAngles({0, 45, 0});
    auto* rot = o->AddComponent<RandomRotation>();
    rot->Y = true;
    rot->RandomizeOnEnable = true;
    o->SetActive(true);
    EXPECT_LT(std::fmod(o->GetTransform().EulerAngles().y + 0.01f, 90.0f), 0.02f);
}

}  // namespace
