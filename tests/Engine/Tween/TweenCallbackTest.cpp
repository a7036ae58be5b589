// Tween callbacks, kills with and without completion, and tweens made and killed from inside callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks which tween callbacks fire, in what order and how often, while real frames run. A test
// builds a tween with FloatTo, hooks it with Trace or plain counters, steps frames of QUARTER
// seconds, then compares the recorded calls and the value reached. Getters, setters and counters
// refer to locals of the test, so those locals must stay alive while frames run. Linear ease makes
// the expected value the start plus the played fraction of the distance.
class TweenCallbacks : public TestSupport::AppFixture {
protected:
    TweenHandle FloatTo(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
    // Records every callback of h into _trace under `tag`.
    TweenHandle& Trace(TweenHandle& h, const std::string& tag) {
        // The tag is captured by value because these callbacks run long after the parameter, often
        // a temporary built from a literal, is gone.
        h.OnStart([this, tag] { _trace.push_back(tag + ":start"); })
            .OnUpdate([this, tag] { _trace.push_back(tag + ":update"); })
            .OnStepComplete([this, tag] { _trace.push_back(tag + ":step"); })
            .OnComplete([this, tag] { _trace.push_back(tag + ":complete"); });
        return h;
    }
    std::vector<std::string> _trace;
    // Exact in binary, so summed frame times reach half and whole seconds without rounding drift.
    static constexpr float QUARTER = 0.25f;
};

// Six frames make 1.5 s, or 1.2 s after the delay. At 1.0 s the tween has played 0.7 s, so loop 1
// ends and loop 2 stands at 0.2 s: the step comes before that frame's update. On the last frame
// the order turns to update, step, complete.
TEST_F(TweenCallbacks, StartOnceAfterTheDelayUpdateEveryStepStepEveryLoopCompleteOnce) {
    float v = 0;
    TweenHandle h = FloatTo(v, 1.0f, 0.5f).SetDelay(0.3f).SetLoops(2);
    Trace(h, "a");
    RunFrames(1, QUARTER);
    EXPECT_TRUE(_trace.empty());  // still in its delay
    RunFrames(5, QUARTER);
    EXPECT_EQ(_trace, (std::vector<std::string>{"a:start", "a:update",                // 0.5 s: 0.2 s played
                                                "a:update",                           // 0.45
                                                "a:step", "a:update",                 // loop 2 at 0.2
                                                "a:update",                           // 0.45
                                                "a:update", "a:step", "a:complete"}));
}

TEST_F(TweenCallbacks, KillWithoutCompletionStopsWhereItIsSilently) {
    float v = 0;
    TweenHandle h = FloatTo(v, 4.0f, 1.0f);
    Trace(h, "a");
    RunFrames(2, QUARTER);
    // Drops the calls of the two played frames, so the empty check below covers both the kill and
    // the frames after it.
    _trace.clear();
    h.Kill();
    EXPECT_FALSE(h.IsActive());
    RunFrames(4, QUARTER);
    EXPECT_FLOAT_EQ(v, 2.0f);
    EXPECT_TRUE(_trace.empty());
}

TEST_F(TweenCallbacks, KillWithCompletionJumpsToTheEndAndCompletes) {
    struct Case {
        const char* Name;
        int Loops;
        LoopType Type;
        int QuartersPlayed;
        // The value after Kill(true): where the last loop would end for a finite count, or where
        // the cycle in progress ends for an endless one.
        float Expected;
    };
    // Cycles last 1 s. Nine quarters are 2.25 s, inside the third yoyo cycle, which runs forward
    // to 4; five quarters are 1.25 s, inside the second, which runs back to 0. With two yoyo loops
    // the result is 0 even when killed in the first one.
    const std::vector<Case> cases = {
        {"single", 1, LoopType::Restart, 1, 4.0f},
        {"restart loops", 3, LoopType::Restart, 5, 4.0f},
        {"two yoyo loops end at the start", 2, LoopType::Yoyo, 1, 0.0f},
        {"three yoyo loops end at the end", 3, LoopType::Yoyo, 5, 4.0f},
        {"endless: end of the current forward cycle", -1, LoopType::Yoyo, 9, 4.0f},
        {"endless: end of the current backward cycle", -1, LoopType::Yoyo, 5, 0.0f},
        {"endless restart", -1, LoopType::Restart, 6, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        float v = 0;
        TweenHandle h = FloatTo(v, 4.0f, 1.0f).SetLoops(c.Loops, c.Type);
        int completes = 0;
        h.OnComplete([&] { ++completes; });
        RunFrames(c.QuartersPlayed, QUARTER);
        h.Kill(true);
        EXPECT_EQ(v, c.Expected);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(h.IsActive());
        // The handle is dead by now, so neither this call nor further frames may complete it again
        // or move the value.
        h.Complete();
        RunFrames(2, QUARTER);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(v, c.Expected);
    }
}

TEST_F(TweenCallbacks, CompletingATweenStillInItsDelayStartsAndEndsIt) {
    float v = 1.0f;
    // The start value has not been read yet when Complete is called, so completing must read it
    // first: 1 + 3 gives 4.
    TweenHandle h = FloatTo(v, 3.0f, 1.0f).SetDelay(5.0f).SetRelative();
    Trace(h, "a");
    h.Complete();
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(_trace, (std::vector<std::string>{"a:start", "a:update", "a:step", "a:complete"}));
}

TEST_F(TweenCallbacks, ATweenCanKillItselfOrOthersFromItsCallbacks) {
    float a = 0, b = 0, c = 0;
    TweenHandle ha = FloatTo(a, 1.0f, 1.0f);
    TweenHandle hb = FloatTo(b, 1.0f, 1.0f);
    TweenHandle hc = FloatTo(c, 1.0f, 1.0f);
    int aUpdates = 0, aCompletes = 0;
    // Tweens update in creation order, so ha runs before hc and its first callback stops hc before
    // hc has written anything. The second callback repeats that kill on a dead handle and then
    // ends ha at 0.5, without a completion.
    ha.OnUpdate([&] {
        ++aUpdates;
        hc.Kill();  // later in the same update: c never moves again
        if (aUpdates == 2) ha.Kill();
    });
    ha.OnComplete([&] { ++aCompletes; });
    RunFrames(1, QUARTER);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(c, 0.0f);
    RunFrames(4, QUARTER);
    EXPECT_EQ(aUpdates, 2);
    EXPECT_EQ(aCompletes, 0);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FALSE(hb.IsActive());
}

TEST_F(TweenCallbacks, KillingItselfFromItsCompletionIsANoOpAndItIsNoLongerActiveThere) {
    float v = 0;
    TweenHandle h;
    bool activeInside = true;
    // The callback reads h by reference. It runs only once frames are stepped, when the assignment
    // is already done.
    h = FloatTo(v, 1.0f, 0.25f).OnComplete([&] {
        activeInside = h.IsActive();
        h.Kill(true);
        h.Kill();
    });
    int completes = 0;
    // This counter hangs on the step callback; a nested Kill(true) that completed the tween again
    // would raise it to 2.
    h.OnStepComplete([&] { ++completes; });
    RunFrames(2, QUARTER);
    EXPECT_FALSE(activeInside);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenCallbacks, CompletingAnotherTweenFromACallback) {
    float a = 0, b = 0;
    // hb is created first, so it has already had its normal step in this update when the other
    // tween completes it. Its value and completion must still show at once, far ahead of its 10 s.
    TweenHandle hb = FloatTo(b, 2.0f, 10.0f);
    int bCompletes = 0;
    hb.OnComplete([&] { ++bCompletes; });
    FloatTo(a, 1.0f, 0.25f).OnComplete([&] { hb.Complete(); });
    RunFrames(1, QUARTER);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(bCompletes, 1);
}

TEST_F(TweenCallbacks, TweensCreatedInsideCallbacksStartUpdatingAtTheNextUpdate) {
    float a = 0, b = 0, z = 0;
    TweenHandle created;
    int zCompletes = 0;
    FloatTo(a, 1.0f, 0.25f).OnComplete([&] {
        created = FloatTo(b, 1.0f, 1.0f);
        // A zero duration does not finish inside the creating callback either; it lands on 7 in
        // the next update.
        Tweens::To([&] { return z; }, [&](float x) { z = x; }, 7.0f, 0.0f).OnComplete([&] { ++zCompletes; });
    });
    RunFrames(1, QUARTER);
    EXPECT_EQ(a, 1.0f);
    EXPECT_TRUE(created.IsActive());
    EXPECT_EQ(b, 0.0f);  // not stepped in the update that made it
    EXPECT_EQ(z, 0.0f);
    EXPECT_EQ(zCompletes, 0);
    RunFrames(1, QUARTER);
    EXPECT_FLOAT_EQ(b, 0.25f);
    EXPECT_EQ(z, 7.0f);
    EXPECT_EQ(zCompletes, 1);
}

TEST_F(TweenCallbacks, ChainedTweensRestartThemselvesFromCompletion) {
    float v = 0;
    int cycles = 0;
    // The function captures itself by reference to pass itself on, so it has to outlive the tweens
    // that call it.
    std::function<void()> next = [&] {
        ++cycles;
        FloatTo(v, cycles % 2 == 1 ? 1.0f : 0.0f, 0.5f).OnComplete(next);
    };
    next();
    RunFrames(8, QUARTER);  // four legs of 0.5 s
    // One direct call plus four completions, at frames 2, 4, 6 and 8. The fifth tween was made in
    // the last update, so it is active but has not moved v away from 0.
    EXPECT_EQ(cycles, 5);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenCallbacks, AThrowingCallbackIsLoggedAndTheTweenLayerGoesOn) {
    float v = 0, other = 0;
    int completes = 0;
    FloatTo(v, 1.0f, 0.5f)
        .OnUpdate([] { throw std::runtime_error("update failed"); })
        .OnComplete([&] {
            ++completes;
            // Not a std::exception, so there is no message to log and the text is "Unknown error".
            throw 42;
        });
    FloatTo(other, 1.0f, 0.5f);
    RunSeconds(0.5f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "update failed"));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Unknown error"));
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenCallbacks, ACallbackMayReplaceItselfWhileRunning) {
    float v = 0;
    TweenHandle h;
    std::vector<int> seen;
    h = FloatTo(v, 1.0f, 1.0f).OnUpdate([&] {
        seen.push_back(1);
        // Replaces the callback that is executing. The new one captures seen directly and first
        // runs in the next update, hence 1, 2, 2.
        h.OnUpdate([&seen] { seen.push_back(2); });
    });
    RunFrames(3, QUARTER);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 2}));
}

TEST_F(TweenCallbacks, KillAllWithOrWithoutCompletion) {
    float a = 0, b = 0;
    int completes = 0;
    FloatTo(a, 1.0f, 1.0f).OnComplete([&] { ++completes; });
    // An endless tween also completes under KillAll(true), at the end of its current cycle.
    FloatTo(b, 2.0f, 1.0f).SetLoops(-1).OnComplete([&] { ++completes; });
    Tweens::KillAll(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);

    FloatTo(a, 5.0f, 1.0f).OnComplete([&] { ++completes; });
    RunFrames(1, QUARTER);
    Tweens::KillAll();
    RunFrames(4, QUARTER);
    // This tween started from 1, where the first KillAll left a: 1 + (5 - 1) * 0.25 = 2.
    EXPECT_FLOAT_EQ(a, 2.0f);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
