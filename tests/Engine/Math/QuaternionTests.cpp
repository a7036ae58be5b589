#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <sstream>
#include <string>

#include "Engine/Math/MathUtil.h"
#include "Engine/Math/Quaternion.h"

namespace Engine {
namespace {

// Readable failure messages.
std::string Str(const Vector3& v) {
    std::ostringstream os;
    os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return os.str();
}
std::string Str(const Quaternion& q) {
    std::ostringstream os;
    os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
    return os.str();
}

// Two rotations agree when they move every basis vector to the same place.
// This is far tighter than comparing angles (acos near 1 is coarse in floats)
// and needs no care about q versus -q.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float eps = 2e-5f) {
    for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        Vector3 va = a * axis;
        Vector3 vb = b * axis;
        if (!Vector3::ApproxEqual(va, vb, eps)) {
            return ::testing::AssertionFailure()
                   << Str(a) << " and " << Str(b) << " send " << Str(axis) << " to " << Str(va) << " and " << Str(vb);
        }
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(Vector3 a, Vector3 b, float eps = 1e-5f) {
    if (Vector3::ApproxEqual(a, b, eps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Str(a) << " is not " << Str(b);
}

TEST(Quaternion, PositiveYawTurnsForwardTowardRight) {
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 30, 0) * Vector3::Forward(),
                     {std::sin(30 * Math::Deg2Rad), 0, std::cos(30 * Math::Deg2Rad)}));
    EXPECT_TRUE(Near(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3::Forward(), Vector3::Right()));
    // The other two axes follow the same right-hand rule.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Up(), Vector3::Forward()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    // x first would leave +z at -y; y first would send it to +x and keep it there.
    EXPECT_TRUE(Near(Quaternion::Euler(90, 90, 0) * Vector3::Forward(), Vector3::Down()));
    // z first sends +x to +y, which the yaw leaves alone.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 90) * Vector3::Right(), Vector3::Up()));
    Quaternion composed = Quaternion::AngleAxis(40, Vector3::Up()) * Quaternion::AngleAxis(25, Vector3::Right()) *
                          Quaternion::AngleAxis(-70, Vector3::Forward());
    EXPECT_TRUE(SameRotation(Quaternion::Euler(25, 40, -70), composed));
    EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3{25, 40, -70}), composed));
}

struct EulerCase {
    float X, Y, Z;
};

TEST(Quaternion, EulerAnglesRoundTripToTheSameRotation) {
    const EulerCase cases[] = {
        {0, 0, 0},       {30, 45, 60},      {-30, 200, 10},   {10, -170, -350},   {45, 0, 180},
        {180, 0, 0},     {170, 20, 30},     {270, 0, 0},      {0, 90, 0},         {0, 0, 359.5f},
        {720, -720, 45}, {89, 10, 20},      {-89, 10, 20},    {89.9f, 30, 170},   {-89.95f, 123, 45},
        {89.99f, 200, -100},
        // Gimbal lock: pitch of exactly +-90 leaves yaw and roll on one axis.
        {90, 0, 0},      {90, 30, 50},      {90, -120, 170},  {-90, 10, 70},      {-90, 250, -30},
        {270, 40, 40},
    };
    for (const EulerCase& c : cases) {
        Quaternion q = Quaternion::Euler(c.X, c.Y, c.Z);
        Vector3 e = q.EulerAngles();
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q))
            << "from (" << c.X << ", " << c.Y << ", " << c.Z << ") read back " << Str(e);
        for (float angle : {e.x, e.y, e.z}) {
            EXPECT_GE(angle, 0.0f) << Str(e);
            EXPECT_LT(angle, 360.0f) << Str(e);
        }
        // Pitch is folded into -90..90 before wrapping.
        EXPECT_TRUE(e.x <= 90.0f + 1e-3f || e.x >= 270.0f - 1e-3f) << Str(e);
    }
}

TEST(Quaternion, EulerAnglesReadsSimpleRotationsBack) {
    struct Case {
        EulerCase In;
        Vector3 Out;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 90, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, 0, 45}, {0, 0, 45}},
        {{20, 30, 40}, {20, 30, 40}},
        {{180, 0, 0}, {0, 180, 180}},
        {{0, 360, 0}, {0, 0, 0}},
        // In gimbal lock the roll is folded into the yaw.
        {{90, 30, 50}, {90, 340, 0}},
        {{-90, 10, 70}, {270, 80, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.In.X, c.In.Y, c.In.Z).EulerAngles();
        // 360 and 0 are the same reading; compare modulo a turn.
        Vector3 d = e - c.Out;
        for (float* v : {&d.x, &d.y, &d.z}) {
            *v = std::remainder(*v, 360.0f);
        }
        EXPECT_TRUE(Near(d, Vector3::Zero(), 2e-3f)) << "from (" << c.In.X << ", " << c.In.Y << ", " << c.In.Z
                                                     << ") read back " << Str(e) << ", expected " << Str(c.Out);
    }
}

TEST(Quaternion, InverseUndoesTheRotation) {
    Quaternion q = Quaternion::Euler(35, -120, 80);
    Vector3 v{1.5f, -2, 0.25f};
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::Identity()));
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(Quaternion::Euler(0, 90, 0)), Quaternion::Euler(0, -90, 0)));
    // A scaled quaternion inverts to the inverse rotation scaled by 1/|q|^2.
    Quaternion scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    Quaternion product = scaled * Quaternion::Inverse(scaled);
    EXPECT_NEAR(product.w, 1.0f, 1e-5f);
    EXPECT_NEAR(product.x, 0.0f, 1e-5f);
    EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUp) {
    const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {-3, 0.5f, 2}, {0, -0.2f, 1}};
    for (Vector3 dir : directions) {
        Quaternion q = Quaternion::LookRotation(dir);
        EXPECT_TRUE(Near(q * Vector3::Forward(), dir.Normalized())) << "direction " << Str(dir);
        // Right stays horizontal, up keeps a positive y.
        EXPECT_NEAR((q * Vector3::Right()).y, 0.0f, 1e-5f) << "direction " << Str(dir);
        EXPECT_GT((q * Vector3::Up()).y, 0.0f) << "direction " << Str(dir);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, 0, -1}), Quaternion::Euler(0, 180, 0)));
    // A custom up rolls the result.
    Quaternion rolled = Quaternion::LookRotation(Vector3::Forward(), Vector3::Right());
    EXPECT_TRUE(Near(rolled * Vector3::Up(), Vector3::Right()));
    EXPECT_TRUE(Near(rolled * Vector3::Forward(), Vector3::Forward()));
}

TEST(Quaternion, LookRotationDegenerateInputs) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Looking straight up still points forward there, with some up at right angles.
    Quaternion q = Quaternion::LookRotation(Vector3::Up());
    EXPECT_TRUE(Near(q * Vector3::Forward(), Vector3::Up()));
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Up(), Vector3::Up()), 0.0f, 1e-5f);
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
}

TEST(Quaternion, SlerpHitsItsEndpointsAndTheMiddle) {
    Quaternion a = Quaternion::Euler(10, 20, 30);
    Quaternion b = Quaternion::Euler(-40, 150, 5);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 3), b));

    Quaternion from = Quaternion::Identity();
    Quaternion to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(from, to, 2), Quaternion::Euler(0, 180, 0)));
    // The sign of a quaternion does not change the path taken.
    Quaternion negated{-to.x, -to.y, -to.z, -to.w};
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negated, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Nearly equal rotations blend without dividing by a vanishing sine.
    Quaternion close = Quaternion::Euler(0, 0.01f, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, close, 0.5f), Quaternion::Euler(0, 0.005f, 0)));
}

TEST(Quaternion, AngleAndApproxEqual) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::Euler(0, 90, 0)), 90.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 170, 0), Quaternion::Euler(0, -170, 0)), 20.0f, 1e-3f);
    EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion::Euler(0, 360, 0), Quaternion::Identity()));
    EXPECT_FALSE(Quaternion::ApproxEqual(Quaternion::Euler(0, 5, 0), Quaternion::Identity()));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::Zero()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Normalize({0, 0, 0, 0}), Quaternion::Identity());
}

}  // namespace
}  // namespace Engine
