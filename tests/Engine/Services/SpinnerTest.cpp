// The spinner turns its object by degrees per second, about world or own axes.
#include "Engine/Services/Spinner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/Quaternion.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

struct SpinCase {
    std::string Name;
    Vector3 Start;  // Euler degrees
    Vector3 Speed;
    // True turns about the world's axes, false about the object's own.
    bool World;
    float TimeScale;
    Quaternion Expected;  // after one second of real time
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.Name; }

const Quaternion TILT = Quaternion::Euler(90, 0, 0);  // own y axis along world -z

// A world turn multiplies on the left of the start rotation and an own-axis turn on the right. The
// two tilted rows differ only in that flag and so pin the order. At half time scale, 90 degrees
// per second for one real second gives 45.
const SpinCase SPIN_CASES[] = {
    {"AboutWorldUp", {0, 0, 0}, {0, 90, 0}, true, 1, Quaternion::Euler(0, 90, 0)},
    {"TiltedAboutWorldUp", {90, 0, 0}, {0, 90, 0}, true, 1, Quaternion::Euler(0, 90, 0) * TILT},
    {"TiltedAboutItsOwnUp", {90, 0, 0}, {0, 90, 0}, false, 1, TILT * Quaternion::Euler(0, 90, 0)},
    {"HalfTimeScaleTurnsHalfAsFar", {0, 0, 0}, {0, 90, 0}, true, 0.5f, Quaternion::Euler(0, 45, 0)},
    {"PausedTimeDoesNotTurn", {0, 30, 0}, {0, 90, 0}, true, 0, Quaternion::Euler(0, 30, 0)},
};

class SpinnerTest : public TestSupport::AppFixture, public ::testing::WithParamInterface<SpinCase> {};

}  // namespace

TEST_P(SpinnerTest, TurnsByTheSpeedOverGameTime) {
    const SpinCase& c = GetParam();
    SceneObject* o = App().CreateObject("coin");
    // The start rotation is set before any frame runs, so the spin builds on it.
    o->GetTransform().SetEulerAngles(c.Start);
    o->AddComponent<Spinner>()->Set(c.Speed, c.World);
    Time::SetScale(c.TimeScale);
    // The second is real time. The spinner sees it multiplied by the scale, so at scale 0 the
    // object keeps its start rotation.
    RunSeconds(1);
    // Compared with a tolerance because the turn is summed over many frames; the angle is printed
    // to show how far off a failure is.
    EXPECT_TRUE(Quaternion::ApproxEqual(o->GetTransform().Rotation(), c.Expected, 1e-3f))
        << "angle off by " << Quaternion::Angle(o->GetTransform().Rotation(), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Spins, SpinnerTest, ::testing::ValuesIn(SPIN_CASES),
                         [](const auto& info) { return info.param.Name; });
