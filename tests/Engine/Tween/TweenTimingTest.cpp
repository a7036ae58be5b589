// Value tweens: landing, eases, time sources, delays, loops, relative and speed-based tweens, handles.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Checks the values a tween writes over time and when it ends. Tests build tweens on local
// variables, step frames of a chosen length or run whole seconds, and compare the variable with
// the value worked out by hand. Exact comparison is used where a tween has to land on its end
// value, approximate comparison mostly on the way there. The start value is read when the tween
// starts rather than when it is created, which the delay, relative and speed-based tests build on.
class TweenTiming : public TestSupport::AppFixture {
protected:
    // Tweens a float variable of the test.
    TweenHandle FloatTo(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration);
    }
    static constexpr float QUARTER = 0.25f;  // an exact frame delta
};

TEST_F(TweenTiming, LandsExactlyOnTheEndValueAndDies) {
    // The ends include values that binary floats cannot hold exactly, and OutBack and InOutElastic
    // overshoot on the way. Computing start + (end - start) could miss by a rounding step, so the
    // exact comparison below demands the end value itself.
    for (float end : {0.3f, 10.0f, -7.77f, 1e-3f}) {
        for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce}) {
            SCOPED_TRACE(std::to_string(end) + " ease " + std::to_string(static_cast<int>(e)));
            float v = 0.1f;
            TweenHandle h = FloatTo(v, end, 1.0f).SetEase(e);
            RunSeconds(1.0f);
            EXPECT_EQ(v, end);
            EXPECT_FALSE(h.IsActive());
        }
    }
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTiming, FollowsTheDefaultOutQuadraticEaseOrTheChosenOne) {
    float a = 0, b = 0, c = 0;
    FloatTo(a, 10.0f, 1.0f);
    FloatTo(b, 10.0f, 1.0f).SetEase(Ease::Linear);
    FloatTo(c, 10.0f, 1.0f).SetEase(Ease::InQuad);
    RunFrames(2, QUARTER);
    // Halfway, OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InQuad gives 0.5 * 0.5 = 0.25, each times
    // 10.
    EXPECT_FLOAT_EQ(a, 7.5f);
    EXPECT_FLOAT_EQ(b, 5.0f);
    EXPECT_FLOAT_EQ(c, 2.5f);

    Tweens::SetDefaultEase(Ease::Linear);
    float d = 0;
    FloatTo(d, 10.0f, 1.0f);
    RunFrames(1, QUARTER);
    // Linear at a quarter gives 2.5, where the earlier default OutQuad would give 4.375, so the
    // new default reaches tweens created after the change.
    EXPECT_FLOAT_EQ(d, 2.5f);
}

TEST_F(TweenTiming, ZeroDurationCompletesAtTheNextUpdateNotInsideItsCreation) {
    float v = 1.0f;
    int completed = 0;
    TweenHandle h = FloatTo(v, 5.0f, 0.0f).OnComplete([&] { ++completed; });
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(completed, 0);
    // Still alive after creation, which leaves the caller time to chain settings and callbacks
    // before the first update.
    EXPECT_TRUE(h.IsActive());
    RunFrames(1);
    EXPECT_EQ(v, 5.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTiming, RunsOnGameTimeUnlessAskedForRealTime) {
    float game = 0, real = 0;
    FloatTo(game, 1.0f, 1.0f).SetEase(Ease::Linear);
    FloatTo(real, 1.0f, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
    Time::SetScale(0.0f);
    RunFrames(2, QUARTER);
    EXPECT_EQ(game, 0.0f);  // frozen
    EXPECT_FLOAT_EQ(real, 0.5f);
    Time::SetScale(0.5f);
    RunFrames(2, QUARTER);
    // Nothing was gained while the scale was 0; two quarters at half speed add 0.25 s. The
    // real-time tween has had all four quarters and is done.
    EXPECT_FLOAT_EQ(game, 0.25f);  // half speed
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenTiming, SpeedMultiplierScalesItsOwnTime) {
    float fast = 0, slow = 0;
    TweenHandle f = FloatTo(fast, 1.0f, 1.0f).SetEase(Ease::Linear).SetSpeed(2.0f);
    TweenHandle s = FloatTo(slow, 1.0f, 1.0f).SetEase(Ease::Linear).SetSpeed(0.5f);
    EXPECT_EQ(f.SpeedMultiplier(), 2.0f);
    RunFrames(1, QUARTER);
    EXPECT_FLOAT_EQ(fast, 0.5f);
    // The multiplier scales the frame delta: 0.25 s counts as 0.5 s at speed 2 and as 0.125 s at
    // speed 0.5.
    EXPECT_FLOAT_EQ(slow, 0.125f);
    RunFrames(1, QUARTER);
    EXPECT_EQ(fast, 1.0f);
    EXPECT_FALSE(f.IsActive());
    // Speed can change in mid-flight. The 0.25 s already played is kept, and the tween stays alive
    // without progress.
    s.SetSpeed(0.0f);  // a zero speed holds it
    RunFrames(4, QUARTER);
    EXPECT_FLOAT_EQ(slow, 0.25f);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTiming, StartDelayWaitsAndTheStartValueIsReadAfterIt) {
    float v = 0;
    TweenHandle h = FloatTo(v, 10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    RunFrames(1, QUARTER);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(h.Elapsed(), 0.0f);
    v = 6.0f;  // moved during the delay: the tween starts from here
    RunFrames(2, QUARTER);
    // Three quarters less the 0.5 s delay leave 0.25 s of play, from 6 towards 10: 6 + 4 * 0.25 =
    // 7. Elapsed and Duration both leave the delay out.
    EXPECT_FLOAT_EQ(v, 7.0f);
    EXPECT_FLOAT_EQ(h.Elapsed(), 0.25f);
    EXPECT_FLOAT_EQ(h.Duration(), 1.0f);
    RunFrames(3, QUARTER);
    EXPECT_EQ(v, 10.0f);
}

TEST_F(TweenTiming, RestartLoopsReplayFromTheSameStart) {
    float v = 0;
    int steps = 0, completes = 0;
    TweenHandle h = FloatTo(v, 4.0f, 1.0f)
                        .SetEase(Ease::Linear)
                        .SetLoops(3)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; });
    RunFrames(5, QUARTER);  // 1.25 s: a quarter into loop 2
    EXPECT_FLOAT_EQ(v, 1.0f);
    EXPECT_EQ(steps, 1);
    RunFrames(7, QUARTER);  // 3.0 s
    EXPECT_EQ(v, 4.0f);
    // The last loop counts as a step too, so three loops give three steps and one completion.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTiming, YoyoLoopsPlayBackAndAnEvenCountEndsAtTheStart) {
    float v = 0;
    TweenHandle h = FloatTo(v, 8.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    RunFrames(2, QUARTER);
    EXPECT_FLOAT_EQ(v, 2.0f);  // InQuad(0.5)
    RunFrames(3, QUARTER);     // 1.25 s: played back from the end along the same curve
    // On the way back the curve is read at 1 - 0.25 = 0.75, giving 8 * 0.5625 = 4.5. Easing afresh
    // from the end would give 7.5 here.
    EXPECT_FLOAT_EQ(v, 8.0f * 0.75f * 0.75f);
    RunFrames(3, QUARTER);
    EXPECT_EQ(v, 0.0f);
    EXPECT_FALSE(h.IsActive());

    float w = 0;
    FloatTo(w, 8.0f, 1.0f).SetLoops(3, LoopType::Yoyo);
    RunFrames(12, QUARTER);
    EXPECT_EQ(w, 8.0f);  // odd count: ends at the end
}

TEST_F(TweenTiming, EndlessLoopsNeverComplete) {
    float v = 0;
    int steps = 0, completes = 0;
    TweenHandle h = FloatTo(v, 1.0f, 0.5f)
                        .SetLoops(-1, LoopType::Yoyo)
                        .OnStepComplete([&] { ++steps; })
                        .OnComplete([&] { ++completes; });
    RunFrames(40, QUARTER);  // 10 s
    EXPECT_TRUE(h.IsActive());
    // 10 s over cycles of 0.5 s.
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTiming, RelativeEndIsAddedToTheStartValue) {
    float v = 5.0f;
    FloatTo(v, 3.0f, 1.0f).SetRelative();
    RunSeconds(1.0f);
    // 5 + 3; the second argument is a distance here, not a target.
    EXPECT_EQ(v, 8.0f);
}

TEST_F(TweenTiming, SpeedBasedDurationIsDistanceOverSpeed) {
    float v = 2.0f;
    // With SetSpeedBased the third argument is a speed in units per second. The distance is 12 - 2
    // = 10, so at speed 5 the tween lasts 2 s and stands at 2 + 5 * 0.25 = 3.25 after one quarter.
    TweenHandle h = FloatTo(v, 12.0f, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    // The distance depends on the start value, which has not been read before the first update.
    EXPECT_EQ(h.Duration(), 0.0f);  // known once it starts
    RunFrames(1, QUARTER);
    EXPECT_FLOAT_EQ(h.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(v, 3.25f);
    RunFrames(7, QUARTER);
    EXPECT_EQ(v, 12.0f);
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweenTiming, SpeedBasedWithoutASpeedCompletesAtOnceWithAnError) {
    float v = 0;
    // Speed 0 would divide the distance by zero; the tween is finished with an error instead and
    // still lands on its end.
    FloatTo(v, 3.0f, 0.0f).SetSpeedBased();
    RunFrames(1);
    EXPECT_EQ(v, 3.0f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "A speed-based tween needs a speed above zero; it completes at once."));
}

TEST_F(TweenTiming, IntCounterWritesRoundedValuesAndLandsExactly) {
    std::vector<int> written;
    int counter = 0;
    auto get = [&] { return counter; };
    auto set = [&](int x) {
        counter = x;
        written.push_back(x);
    };
    Tweens::To(get, set, 10, 1.0f).SetEase(Ease::Linear);
    RunFrames(1, QUARTER);
    EXPECT_EQ(counter, 2);  // 2.5 rounds half to even
    RunFrames(1, QUARTER);
    EXPECT_EQ(counter, 5);
    RunFrames(2, QUARTER);
    EXPECT_EQ(counter, 10);

    int big = 0;
    // An odd number this large has no exact float, as floats in this range are 128 apart. Landing
    // on it shows that the end does not pass through float.
    Tweens::To([&] { return big; }, [&](int x) { big = x; }, 2000000011, 1.0f);
    RunSeconds(1.0f);
    EXPECT_EQ(big, 2000000011);

    int relative = 2147483000;  // the relative end saturates instead of overflowing
    // 2147483000 + 1000 is beyond the int maximum of 2147483647.
    Tweens::To([&] { return relative; }, [&](int x) { relative = x; }, 1000, 1.0f).SetRelative();
    RunSeconds(1.0f);
    EXPECT_EQ(relative, 2147483647);
}

TEST_F(TweenTiming, VectorAndColourTweensInterpolateEveryChannel) {
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Color c{0, 0, 0, 0};
    Tweens::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{2, -4}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{3, 5, -1}, 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{1, 0.5f, 0.25f, 1}, 1.0f).SetEase(Ease::Linear);
    RunFrames(2, QUARTER);
    // Halfway between each start and end, per component; for v3 that is (1 + 3) / 2, (1 + 5) / 2
    // and (1 - 1) / 2. These halves are exact in binary, so plain equality works.
    EXPECT_EQ(v2, (Vector2{1, -2}));
    EXPECT_EQ(v3, (Vector3{2, 3, 0}));
    EXPECT_EQ(c, (Color{0.5f, 0.25f, 0.125f, 0.5f}));
    RunFrames(2, QUARTER);
    EXPECT_EQ(v2, (Vector2{2, -4}));
    EXPECT_EQ(v3, (Vector3{3, 5, -1}));
    EXPECT_EQ(c, (Color{1, 0.5f, 0.25f, 1}));
}

TEST_F(TweenTiming, TweensUpdateInCreationOrder) {
    std::vector<int> order;
    float shared = 0;
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 4; ++i) {
        // i is captured by value because the loop variable is gone when the callbacks run. Each
        // setter writes its own number and ignores the tweened value, so shared tells who wrote
        // last.
        handles.push_back(Tweens::To([&] { return shared; }, [&shared, i](float) { shared = static_cast<float>(i); },
                                     1.0f, 1.0f)
                              .OnUpdate([&order, i] { order.push_back(i); }));
    }
    // A slot freed by a kill is reused, and the newcomer still updates last.
    handles[1].Kill();
    RunFrames(1);
    handles.push_back(Tweens::To([] { return 0.0f; }, [&shared](float) { shared = 9.0f; }, 1.0f, 1.0f)
                          .OnUpdate([&order] { order.push_back(9); }));
    // Forgets the frame that ran before the newcomer existed, so the check sees one full update.
    order.clear();
    RunFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 9}));
    EXPECT_EQ(shared, 9.0f);  // the last one written in the frame wins
}

TEST_F(TweenTiming, HandlesAreWeak) {
    // A default handle refers to no tween: calls on it do nothing, setters still chain, and
    // queries return 0 or false.
    TweenHandle none;
    EXPECT_FALSE(none.IsActive());
    none.Kill();
    none.Kill(true);
    none.SetEase(Ease::Linear).SetLoops(3).OnComplete([] {});
    EXPECT_EQ(none.Elapsed(), 0.0f);

    float v = 0;
    int completes = 0;
    TweenHandle h = FloatTo(v, 1.0f, 0.5f).OnComplete([&] { ++completes; });
    TweenHandle copy = h;
    EXPECT_TRUE(copy == h);
    RunSeconds(0.5f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_FALSE(copy.IsActive());
    h.Kill(true);  // finished: no-op, no second completion
    copy.Kill();
    // Settings on a finished tween must not revive it; if this callback ever ran, completes would
    // reach 11.
    h.SetLoops(5).OnComplete([&] { completes += 10; });
    RunFrames(30);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(h.Duration(), 0.0f);
    // A dead handle reports 0, while a live tween with no speed set reports 1.
    EXPECT_EQ(h.SpeedMultiplier(), 0.0f);

    // A new tween in the freed slot is not reachable through the old handle.
    float w = 0;
    TweenHandle fresh = FloatTo(w, 1.0f, 1.0f);
    // The old handle must tell the slot's new occupant from its own tween, otherwise this would
    // kill fresh.
    h.Kill();
    EXPECT_TRUE(fresh.IsActive());
}

TEST_F(TweenTiming, EveryApplicationStartsWithAFreshTweenLayer) {
    float v = 0;
    TweenHandle old = FloatTo(v, 1.0f, 1.0f);
    RunFrames(1);
    RestartApp();
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Taken after the restart, so later movement could only come from the old tween still writing
    // through its setter.
    const float before = v;
    RunFrames(10);
    EXPECT_EQ(v, before);  // the old tween is gone with its application

    float w = 0;  // and the new application updates its own tweens
    FloatTo(w, 1.0f, 0.5f);
    RunSeconds(0.5f);
    EXPECT_EQ(w, 1.0f);
}

TEST_F(TweenTiming, BadSettingsAreRefusedWithErrors) {
    float v = 0;
    TweenHandle h = FloatTo(v, 1.0f, -2.0f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Tween duration must be zero or more; using 0."));
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    h.SetDelay(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Tween delay must be zero or more; using 0."));
    h.SetLoops(-4);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Tween loop count must be -1 (endless) or at least 1; using 1."));
    h.SetSpeed(-1.0f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Tween speed must be zero or more; keeping the previous speed."));
    // Speed keeps its previous value, unlike the duration, delay, loop count and ease, which are
    // replaced by a fallback.
    EXPECT_EQ(h.SpeedMultiplier(), 1.0f);
    h.SetEase(static_cast<Ease>(-3));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Unknown ease; using the default ease."));
    RunFrames(1);
    EXPECT_EQ(v, 1.0f);  // duration 0, one loop

    // An empty getter is refused at creation, and the caller gets a handle that is not active.
    TweenHandle missing = Tweens::To(std::function<float()>{}, [](float) {}, 1.0f, 1.0f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "A value tween needs a getter and a setter."));
    EXPECT_FALSE(missing.IsActive());
}

TEST_F(TweenTiming, AThrowingSetterIsLoggedAndTheTweenGoesOn) {
    int calls = 0;
    float other = 0;
    TweenHandle h = Tweens::To([] { return 0.0f; },
                               [&](float) {
                                   ++calls;
                                   throw std::runtime_error("setter failed");
                               },
                               1.0f, 0.5f);
    FloatTo(other, 1.0f, 0.5f);
    RunSeconds(0.5f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "setter failed"));
    // Half a second runs as 30 frames. The setter is called in each of them although it throws,
    // and the tween still ends on time.
    EXPECT_EQ(calls, 30);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(other, 1.0f);
}

}  // namespace
