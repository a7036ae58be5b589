// Angle folding and the per-frame transform locks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Engine/Core/Application.h"
#include "Engine/Math/Quaternion.h"
#include "Scripts/Utilities/AngleConverterTo180.h"
#include "Scripts/Utilities/TransformPositionLocker.h"
#include "Scripts/Utilities/TransformRotationLocker.h"
#include "Support/AppFixture.h"

using Utilities::AngleConverterTo180;

TEST(AngleConverterTo180, FoldsIntoMinus180To180) {
    struct Case {
        float In;
        float Out;
    };
    // Whole turns are taken off or added: 190 - 360 = -170 and 1090 - 3 * 360 = 10. Both ends of
    // the range are kept, so 540 folds to 180 and -540 to -180.
    const Case cases[] = {{190, -170}, {-190, 170}, {540, 180},  {360, 0},    {-360, 0},   {180, 180},
                          {-180, -180}, {0, 0},     {720, 0},    {-540, -180}, {359.5f, -0.5f}, {1090, 10}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(AngleConverterTo180::ConvertToAngle180(c.In), c.Out) << c.In;
}

TEST(AngleConverterTo180, HugeAndNonFiniteAnglesReturnAtOnce) {
    // At this size neighbouring floats lie much further apart than 360, so taking off one turn at
    // a time would never change the value and never end.
    const float huge = AngleConverterTo180::ConvertToAngle180(3.0e38f);
    EXPECT_GE(huge, -180.0f);
    EXPECT_LE(huge, 180.0f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite angle can't be folded and comes back unchanged. NaN needs isnan, since it is not
    // equal even to itself.
    EXPECT_EQ(AngleConverterTo180::ConvertToAngle180(inf), inf);
    EXPECT_EQ(AngleConverterTo180::ConvertToAngle180(-inf), -inf);
    EXPECT_TRUE(std::isnan(AngleConverterTo180::ConvertToAngle180(std::numeric_limits<float>::quiet_NaN())));
}

class TransformLockerTest : public TestSupport::AppFixture {};

TEST_F(TransformLockerTest, PositionLockPinsTheWorldHeightWhenSet) {
    Engine::SceneObject* o = App().CreateObject("car");
    auto* locker = o->AddComponent<Utilities::TransformPositionLocker>();
    // A target alone must not move the object; the lock acts only once LockYPos is set.
    locker->TargetYPos = 0.5f;
    o->GetTransform().SetPosition({1, 3, 2});
    RunFrames(2);
    EXPECT_EQ(o->GetTransform().Position(), Engine::Vector3(1, 3, 2));  // not locked
    locker->LockYPos = true;
    RunFrames(1);
    // Only the height is replaced, and x and z keep their values.
    EXPECT_EQ(o->GetTransform().Position(), Engine::Vector3(1, 0.5f, 2));
}

TEST_F(TransformLockerTest, RotationLockPinsTheWorldRotation) {
    Engine::SceneObject* parent = App().CreateObject("parent");
    parent->GetTransform().SetEulerAngles({0, 45, 0});
    Engine::SceneObject* o = App().CreateObject("shadow", parent);
    auto* locker = o->AddComponent<Utilities::TransformRotationLocker>();
    locker->TargetWorldAngle = {90, 0, 0};
    RunFrames(2);
    // Turning the parent would carry the child along, so the lock has to restore the world
    // rotation in the next frame.
    parent->GetTransform().SetEulerAngles({0, -30, 10});
    RunFrames(1);
    // The comparison is approximate because the world rotation is worked out through the turned
    // parent and picks up rounding.
    EXPECT_TRUE(Engine::Quaternion::ApproxEqual(o->GetTransform().Rotation(), Engine::Quaternion::Euler(90, 0, 0)));
}
