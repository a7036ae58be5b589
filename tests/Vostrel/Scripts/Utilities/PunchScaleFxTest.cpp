// The scale punch swings about its rest scale and comes back to it.
#include "Vostrel/Scripts/Utilities/PunchScaleFx.h"

#include <gtest/gtest.h>

#include "Engine/Core/Application.h"
#include "Engine/Core/Template.h"
#include "Engine/Pool/ObjectPool.h"
#include "Support/AppFixture.h"

using namespace Engine;
using Vostrel::Scripts::Utilities::PunchScaleFx;

namespace {

// Used to let a punch run out; the checks in mid-swing use shorter frames.
constexpr float STEP = 0.125f;

class PunchScaleFxTest : public TestSupport::AppFixture {
protected:
    // The scale is set before the component is added, so it is already there when the punch takes
    // its rest scale.
    PunchScaleFx* MakePunch(Vector3 scale) {
        SceneObject* o = App().CreateObject("Coin");
        o->GetTransform().SetLocalScale(scale);
        return o->AddComponent<PunchScaleFx>();
    }
    static Vector3 ScaleOf(const PunchScaleFx* p) { return p->GetTransform().LocalScale(); }
};

TEST_F(PunchScaleFxTest, SwingsAboutTheRestScaleAndEndsOnIt) {
    PunchScaleFx* punch = MakePunch({2, 2, 2});
    RunFrames(1, STEP);
    punch->TriggerFx();
    // One short frame catches the first swing, which goes outwards. The scale may exceed the rest
    // value by at most PunchScale on the axis.
    RunFrames(1, 1.0f / 60.0f);
    EXPECT_GT(ScaleOf(punch).x, 2.0f);
    EXPECT_LE(ScaleOf(punch).x, 2.0f + punch->PunchScale + 1e-5f);
    RunFrames(8, STEP);
    // Compared exactly, without a tolerance: the punch must finish on the rest scale itself, or
    // small errors would add up over many punches.
    EXPECT_EQ(ScaleOf(punch), Vector3(2, 2, 2));
}

TEST_F(PunchScaleFxTest, ASecondTriggerSnapsBackToRestAndPunchesAgain) {
    PunchScaleFx* punch = MakePunch({1, 1, 1});
    RunFrames(1, STEP);
    punch->TriggerFx();
    RunFrames(1, 0.05f);
    ASSERT_NE(ScaleOf(punch), Vector3(1, 1, 1));
    punch->TriggerFx();
    // Read with no frame in between, so the snap happens inside the call. Otherwise the second
    // punch would take the swung scale as its base.
    EXPECT_EQ(ScaleOf(punch), Vector3(1, 1, 1));
    // These frames end 0.35 s after the first trigger and 0.3 s after the second, which must still
    // be swinging.
    RunFrames(3, 0.1f);  // past where the first punch would have ended
    EXPECT_NE(ScaleOf(punch), Vector3(1, 1, 1));
    RunFrames(4, STEP);
    EXPECT_EQ(ScaleOf(punch), Vector3(1, 1, 1));
}

TEST_F(PunchScaleFxTest, AFixedRestScaleIsUsedWhenAutomaticIsOff) {
    // The actual scale of 5 is unlike the fixed one on every axis, so a result of 1, 2, 3 can only
    // come from OriginalScale.
    PunchScaleFx* punch = MakePunch({5, 5, 5});
    punch->AutoOriginalScale = false;
    punch->OriginalScale = {1, 2, 3};
    punch->TriggerFx();
    EXPECT_EQ(ScaleOf(punch), Vector3(1, 2, 3));
    RunFrames(8, STEP);
    EXPECT_EQ(ScaleOf(punch), Vector3(1, 2, 3));
}

TEST_F(PunchScaleFxTest, APunchOnAFreshlyLentCopyNeverSnapsItToZero) {
    auto* tpl = MakeAsset<Template>("Coin", [](Scene& s) {
        SceneObject* o = s.CreateObject("Coin");
        // Neither 0 nor 1, so a rest scale that was not yet taken from the copy would show at the
        // first comparison.
        o->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
        o->AddComponent<PunchScaleFx>();
        return o;
    });
    auto* punch = ObjectPool::Lend<PunchScaleFx>(*tpl, {0, 0, 0}, Quaternion::Identity());
    ASSERT_NE(punch, nullptr);
    // The rest scale must be known by now although no frame has run, because the trigger snaps to
    // it at once.
    punch->TriggerFx();  // before the copy's first frame
    EXPECT_EQ(ScaleOf(punch), Vector3(1.5f, 1.5f, 1.5f));
    RunFrames(8, STEP);
    EXPECT_EQ(ScaleOf(punch), Vector3(1.5f, 1.5f, 1.5f));
}

}  // namespace
