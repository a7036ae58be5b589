// Delayed calls: real time by default, once or once per loop, kills and nesting from callbacks.
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Schedules callbacks through Tweens::DelayedCall, steps frames with the fixture and counts what
// fired. Steps of 0.25 s are exact in binary, so two of them reach a 0.5 s delay without rounding.
// The callbacks capture test locals by reference, so the frames must run while those locals are in
// scope.
class TweenDelayedCall : public TestSupport::AppFixture {
protected:
    static constexpr float QUARTER = 0.25f;
};

TEST_F(TweenDelayedCall, FiresOnceAfterItsDelayOnRealTimeEvenWhenTheGameIsFrozen) {
    // Scale 0 stops game time, so only real time can carry the call to its delay.
    Time::SetScale(0.0f);
    int calls = 0;
    TweenHandle h = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    RunFrames(1, QUARTER);
    EXPECT_EQ(calls, 0);
    RunFrames(1, QUARTER);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsActive());
    RunFrames(8, QUARTER);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenDelayedCall, CanRunOnGameTime) {
    int calls = 0;
    Tweens::DelayedCall(0.5f, [&] { ++calls; }, false);
    Time::SetScale(0.0f);
    RunFrames(4, QUARTER);
    EXPECT_EQ(calls, 0);
    // Game time now gains 0.125 s a frame: three frames reach 0.375, the fourth reaches 0.5.
    Time::SetScale(0.5f);
    RunFrames(3, QUARTER);
    EXPECT_EQ(calls, 0);
    RunFrames(1, QUARTER);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenDelayedCall, WithLoopsFiresOncePerLoop) {
    std::vector<double> firedAt;
    int completes = 0;
    TweenHandle h = Tweens::DelayedCall(0.5f, [&] { firedAt.push_back(Time::RealTime()); })
                        .SetLoops(3)
                        .OnComplete([&] { ++completes; });
    // Ten frames reach 2.5 s, late enough for a fourth or fifth call to show if the loop count
    // were ignored.
    RunFrames(10, QUARTER);
    ASSERT_EQ(firedAt.size(), 3u);
    EXPECT_DOUBLE_EQ(firedAt[0], 0.5);
    EXPECT_DOUBLE_EQ(firedAt[1], 1.0);
    EXPECT_DOUBLE_EQ(firedAt[2], 1.5);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenDelayedCall, ZeroDelayFiresAtTheNextUpdateNotInsideItsCreation) {
    int calls = 0;
    Tweens::DelayedCall(0.0f, [&] { ++calls; });
    EXPECT_EQ(calls, 0);
    RunFrames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenDelayedCall, KilledItNeverFiresAndCompletedItFiresAtOnce) {
    int calls = 0;
    TweenHandle killed = Tweens::DelayedCall(0.5f, [&] { ++calls; });
    TweenHandle rushed = Tweens::DelayedCall(0.5f, [&] { calls += 10; });
    killed.Kill();
    // Kill(true) runs the callback inside the Kill call itself, so the 10 is there before a frame
    // has run.
    rushed.Kill(true);
    EXPECT_EQ(calls, 10);
    RunFrames(4, QUARTER);
    EXPECT_EQ(calls, 10);
}

TEST_F(TweenDelayedCall, ScheduledFromItsOwnCallbackItRunsAsATimer) {
    int calls = 0;
    // The lambda reschedules itself through a reference to this variable, which must therefore
    // outlive the frames below.
    std::function<void()> again = [&] {
        ++calls;
        if (calls < 3) Tweens::DelayedCall(0.25f, again);
    };
    Tweens::DelayedCall(0.25f, again);
    RunFrames(10, QUARTER);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenDelayedCall, ACallCanKillAnotherPendingCall) {
    int calls = 0;
    TweenHandle later = Tweens::DelayedCall(1.0f, [&] { calls += 10; });
    Tweens::DelayedCall(0.5f, [&] {
        ++calls;
        later.Kill();
    });
    RunFrames(8, QUARTER);
    EXPECT_EQ(calls, 1);
}

// A null callback yields a dead handle, while a negative delay is raised to 0 and still fires.
TEST_F(TweenDelayedCall, NeedsACallback) {
    TweenHandle h = Tweens::DelayedCall(1.0f, nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "A delayed call needs a callback."));
    EXPECT_FALSE(h.IsActive());
    int calls = 0;
    Tweens::DelayedCall(-1.0f, [&] { ++calls; });
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Delayed call delay must be zero or more; using 0."));
    RunFrames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
