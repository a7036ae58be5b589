// Sequences: timeline building (append, join, insert, intervals, callbacks), loops, kills and ownership of nested tweens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"

using namespace Engine;

namespace {

// Builds timelines from float and transform tweens, steps them with the fixture and compares
// values, callback order and handle state at chosen times. Adding a tween hands it to the
// sequence, which from then on drives its time, its kill and its place in the active count. A
// sequence can be edited only until it starts or is nested, so the tests build it fully before
// running frames. Most steps are 0.25 s, which is exact in binary and lets many landings be
// compared exactly.
class TweenSequence : public TestSupport::AppFixture {
protected:
    // The getter and setter hold a reference to the caller's variable, so that variable must
    // outlive the tween. Linear easing lets expected values be read straight off the elapsed time.
    TweenHandle FloatTo(float& v, float end, float duration) {
        return Tweens::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
    // The text is copied into the returned function, so a temporary string is fine; the fixture is
    // captured by pointer to reach the trace.
    std::function<void()> Note(const std::string& what) {
        return [this, what] { _trace.push_back(what); };
    }
    // Names in the order their callbacks fired; comparing the whole vector checks both order and
    // count.
    std::vector<std::string> _trace;
    static constexpr float QUARTER = 0.25f;
};

TEST_F(TweenSequence, AppendedTweensPlayOneAfterAnother) {
    float a = 0, b = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(FloatTo(a, 1.0f, 1.0f)).Append(FloatTo(b, 2.0f, 0.5f)).OnComplete(Note("done"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);  // the nested tweens belong to the sequence
    RunFrames(2, QUARTER);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    // Now at 1.25 s: a ended at 1.0, and b is 0.25 s into its 0.5 s, so it stands at half of 2.
    RunFrames(3, QUARTER);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    EXPECT_TRUE(_trace.empty());
    RunFrames(1, QUARTER);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(_trace, (std::vector<std::string>{"done"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, JoinInsertIntervalsAndCallbacksShareOneTimeline) {
    float a = 0, b = 0, c = 0;
    SequenceHandle s = Tweens::Sequence();
    // The prepended half second shifts all the times noted below: c runs 0.75 to 1.0, a 1.0 to
    // 2.0, b 1.0 to 1.5, and the callbacks come at 1.5 and 2.0. The appended callback goes to the
    // end of the whole timeline, which is a's end and not that of the shorter joined b.
    s.AppendInterval(0.5f)
        .Append(FloatTo(a, 1.0f, 1.0f))          // 0.5 .. 1.5
        .Join(FloatTo(b, 1.0f, 0.5f))            // 0.5 .. 1.0
        .AppendCallback(Note("after a"))         // 1.5
        .Insert(0.25f, FloatTo(c, 1.0f, 0.25f))  // 0.25 .. 0.5
        .InsertCallback(1.0f, Note("inserted"))  // 1.0
        .PrependInterval(0.5f);                  // everything half a second later
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    RunFrames(3, QUARTER);  // 0.75
    EXPECT_EQ(c, 0.0f);     // just started
    RunFrames(1, QUARTER);  // 1.0
    EXPECT_EQ(c, 1.0f);
    EXPECT_EQ(a, 0.0f);
    RunFrames(1, QUARTER);  // 1.25
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_TRUE(_trace.empty());
    RunFrames(1, QUARTER);  // 1.5
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(_trace, (std::vector<std::string>{"inserted"}));
    RunFrames(2, QUARTER);  // 2.0
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(_trace, (std::vector<std::string>{"inserted", "after a"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, CountDownStepScaleUpThenDownEndsAtOneSecond) {
    Transform& t = App().CreateObject("count")->GetTransform();
    t.SetLocalScale(Vector3::Zero());
    int steps = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(Tweens::Scale(t, Vector3::One(), 0.3f).SetEase(Ease::OutQuad))
        .Insert(0.9f, Tweens::Scale(t, Vector3::Zero(), 0.1f))
        .OnComplete([&] { ++steps; });
    // The insert at 0.9 lies past the first tween's end at 0.3, so it stretches the timeline to
    // 0.9 + 0.1 and leaves a gap in which the scale simply holds.
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    RunSeconds(0.5f);
    EXPECT_EQ(t.LocalScale(), Vector3::One());
    // At about 0.95 s the shrinking tween is under way, but the sequence has not completed.
    RunSeconds(0.45f);
    EXPECT_LT(t.LocalScale().x, 1.0f);
    EXPECT_EQ(steps, 0);
    RunSeconds(0.05f);
    EXPECT_EQ(t.LocalScale(), Vector3::Zero());
    EXPECT_EQ(steps, 1);
}

TEST_F(TweenSequence, ANestedTweenStartsWhenItsTurnComesAndReadsItsStartThen) {
    float v = 0;
    int starts = 0;
    SequenceHandle s = Tweens::Sequence();
    s.AppendInterval(0.5f).Append(FloatTo(v, 10.0f, 0.5f).OnStart([&] { ++starts; }));
    RunFrames(1, QUARTER);
    v = 4.0f;
    RunFrames(1, QUARTER);  // 0.5: starts from 4
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(v, 4.0f);
    RunFrames(1, QUARTER);
    // Half way from 4 to 10 is 7; a start value read when the tween was created would have given
    // 5.
    EXPECT_FLOAT_EQ(v, 7.0f);
}

TEST_F(TweenSequence, ATweenMadeOutsideBelongsToTheSequenceOnceAdded) {
    float v = 0;
    // The tween is added before any frame runs, so it still counts as fresh and can be taken over.
    TweenHandle inner = FloatTo(v, 1.0f, 1.0f);
    SequenceHandle s = Tweens::Sequence();
    s.AppendInterval(1.0f).Append(inner);
    RunFrames(2, QUARTER);
    EXPECT_EQ(v, 0.0f);  // it no longer plays on its own
    EXPECT_TRUE(inner.IsActive());
    // Both the kill and the delay below are refused with a warning, because changing one nested
    // tween would break the timeline laid out around it.
    inner.Kill();
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "A tween inside a sequence is killed with its sequence."));
    EXPECT_TRUE(inner.IsActive());
    inner.SetDelay(3.0f);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "A tween inside a sequence keeps the timing it had when it was added."));
    // Six frames make 1.5 s: the interval took 1.0, so the tween is half way, untouched by the
    // refused delay of 3.
    RunFrames(4, QUARTER);
    EXPECT_FLOAT_EQ(v, 0.5f);
    s.Kill();
    EXPECT_FALSE(inner.IsActive());  // killed with its sequence
    RunFrames(4, QUARTER);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// Walks through the refusals in turn. The log is cleared between cases that expect the same
// message, otherwise an earlier entry would satisfy a later check.
TEST_F(TweenSequence, BadAdditionsAreRefused) {
    float v = 0;
    SequenceHandle s = Tweens::Sequence();
    TweenHandle t = FloatTo(v, 1.0f, 1.0f);
    s.Append(t);
    SequenceHandle other = Tweens::Sequence();
    other.Append(t);  // already in a sequence
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Only a fresh tween that is not in a sequence can be added to a sequence."));
    Logs().Clear();
    s.Append(s);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Only a fresh tween that is not in a sequence can be added to a sequence."));
    Logs().Clear();
    TweenHandle playing = FloatTo(v, 1.0f, 5.0f);
    // One frame is enough to start s and to make the playing tween no longer fresh, which the next
    // two refusals depend on.
    RunFrames(1);
    s.Append(FloatTo(v, 2.0f, 1.0f));  // s has started
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "A sequence cannot be changed once it has started or been added to another sequence."));
    Logs().Clear();
    SequenceHandle fourth = Tweens::Sequence();
    fourth.Append(playing);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Only a fresh tween that is not in a sequence can be added to a sequence."));
    Logs().Clear();
    SequenceHandle third = Tweens::Sequence();
    // The negative start and the negative interval both become 0 and the null callback adds
    // nothing, so only the tween's own 1.0 s counts.
    third.Insert(-1.0f, FloatTo(v, 1.0f, 1.0f)).AppendInterval(-2.0f).AppendCallback(nullptr);
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Sequence times must be zero or more; using 0."));
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "A sequence callback needs a function."));
    EXPECT_FLOAT_EQ(third.Duration(), 1.0f);
    third.SetEase(Ease::InQuad);
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "A sequence's own time runs linearly; its ease is not used."));
    float w = 0;
    // An endless tween would give the timeline no end, so it counts as one pass: 1.0 + 1.0 = 2.0.
    third.Append(FloatTo(w, 1.0f, 1.0f).SetLoops(-1));
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "A tween with endless loops plays once inside a sequence."));
    EXPECT_FLOAT_EQ(third.Duration(), 2.0f);
}

TEST_F(TweenSequence, RestartLoopsReplayTheTimelineAndACallbackFiresEveryLoop) {
    Transform& t = App().CreateObject("mover")->GetTransform();
    t.SetLocalPosition({1, 0, 0});
    int loops = 0, calls = 0;
    SequenceHandle s = Tweens::Sequence();
    // One cycle lasts 1.5 s, or six frames: wait to 0.25, move up to 0.75, wait to 1.0, callback,
    // move back to 1.5.
    s.AppendInterval(0.25f)
        .Append(Tweens::MoveLocal(t, {0, 2, 0}, 0.5f).SetRelative().SetEase(Ease::Linear))  // from where it stands at first
        .AppendInterval(0.25f)
        .AppendCallback([&] { ++calls; })
        .Append(Tweens::MoveLocal(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .SetLoops(-1)
        .OnStepComplete([&] { ++loops; });
    // At 0.5 s the relative move is half done, so y has gained 1 of its 2.
    RunFrames(2, QUARTER);
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 1, 0}));
    RunFrames(4, QUARTER);  // 1.5 s: one full loop, back at the begin position
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 0, 0}));
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(calls, 1);
    RunFrames(2, QUARTER);  // the relative move replays from the same begin position
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 1, 0}));
    // 24 frames in all make four cycles of 1.5 s, so both counters read 4 while the sequence is
    // still active.
    RunFrames(16, QUARTER);  // 6 s in all
    EXPECT_EQ(loops, 4);
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenSequence, CompletingAnEndlessSequenceEndsItsCurrentCycle) {
    Transform& t = App().CreateObject("tilt")->GetTransform();
    int completes = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(Tweens::RotateLocal(t, {20, 0, 0}, 0.05f).SetEase(Ease::OutQuad))
        .Append(Tweens::RotateLocal(t, {0, 0, 0}, 0.15f).SetEase(Ease::InQuad).OnComplete([&] { ++completes; }))
        .SetLoops(-1)
        .OnComplete([&] { ++completes; });
    RunFrames(4);
    EXPECT_GT(Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()), 1.0f);
    // With endless loops there is no last loop to jump to, so completing plays out the current
    // cycle and stops. That lands on the second rotation's end, the untilted pose.
    s.Kill(true);
    EXPECT_LT(Quaternion::Angle(t.LocalRotation(), Quaternion::Identity()), 0.05f);
    EXPECT_EQ(completes, 2);  // the rest of the cycle played, then the sequence completed
    EXPECT_FALSE(s.IsActive());
}

// The sequence is completed from inside its own step, so that step must cope with the sequence
// ending under it. The callback captures s by reference, and s stays in scope for all the frames.
TEST_F(TweenSequence, ANestedTweenMayCompleteItsOwnSequenceFromItsCallback) {
    float a = 0, b = 0;
    int aCompletes = 0, bCompletes = 0, completes = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(FloatTo(a, 1.0f, 0.5f).OnUpdate([&] { s.Kill(true); }).OnComplete([&] { ++aCompletes; }))
        .Append(FloatTo(b, 1.0f, 0.5f).OnComplete([&] { ++bCompletes; }))
        .OnComplete([&] { ++completes; });
    RunFrames(1, QUARTER);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(bCompletes, 1);
    EXPECT_EQ(aCompletes, 0);  // its own step was cut short by the completion it asked for
    EXPECT_FALSE(s.IsActive());
    // More frames must not fire the completion a second time.
    RunFrames(2, QUARTER);
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenSequence, NestedTweenCallbacksAndLoopsInsideASequence) {
    float v = 0;
    SequenceHandle s = Tweens::Sequence();
    TweenHandle inner = FloatTo(v, 1.0f, 0.25f).SetLoops(2, LoopType::Yoyo);
    inner.OnStart(Note("start")).OnStepComplete(Note("step")).OnComplete(Note("complete"));
    // Two yoyo passes of 0.25 s fill 0.5 s of the timeline. Duration() covers one pass of the
    // sequence and leaves out the sequence's own loops.
    s.Append(inner).SetLoops(2);
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    RunFrames(1, QUARTER);
    EXPECT_EQ(v, 1.0f);
    RunFrames(1, QUARTER);
    EXPECT_EQ(v, 0.0f);
    RunFrames(2, QUARTER);
    // Start once; the nested tween's loops and completion each time the sequence plays it.
    EXPECT_EQ(_trace, (std::vector<std::string>{"start", "step", "step", "complete", "step", "step", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, SequencesNestInSequences) {
    float a = 0, b = 0;
    SequenceHandle inner = Tweens::Sequence();
    inner.Append(FloatTo(a, 1.0f, 0.5f)).Append(FloatTo(b, 1.0f, 0.5f));
    SequenceHandle outer = Tweens::Sequence();
    outer.AppendInterval(0.5f).Append(inner).AppendCallback(Note("outer end"));
    // Refused because inner already sits in outer: the total stays 0.5 + 1.0 = 1.5, where an
    // accepted interval would have stretched the inner timeline.
    inner.AppendInterval(1.0f);
    EXPECT_TRUE(Logs().Has(LogLevel::Error,
                           "A sequence cannot be changed once it has started or been added to another sequence."));
    EXPECT_FLOAT_EQ(outer.Duration(), 1.5f);
    // At 0.75 s the inner sequence is 0.25 s in, half way through its first tween.
    RunFrames(3, QUARTER);
    EXPECT_FLOAT_EQ(a, 0.5f);
    RunFrames(3, QUARTER);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(_trace, (std::vector<std::string>{"outer end"}));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

// The second loop runs the whole timeline backwards, not each tween in its forward order: b
// returns between 1.0 and 1.5 s, then a between 1.5 and 2.0.
TEST_F(TweenSequence, YoyoSequencePlaysBackToItsStart) {
    float a = 0, b = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(FloatTo(a, 1.0f, 0.5f)).Append(FloatTo(b, 1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    RunFrames(4, QUARTER);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    RunFrames(1, QUARTER);  // playing back: b first
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(a, 1.0f);
    RunFrames(2, QUARTER);
    EXPECT_EQ(b, 0.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    RunFrames(1, QUARTER);
    EXPECT_EQ(a, 0.0f);
    EXPECT_FALSE(s.IsActive());
}

// The callback sits at time 0 of a timeline without length. Nothing fires while it is being built;
// the first update runs both the callback and the completion.
TEST_F(TweenSequence, EmptySequenceCompletesAtTheNextUpdate) {
    int completes = 0;
    SequenceHandle s = Tweens::Sequence();
    s.AppendCallback([&] { ++completes; }).OnComplete([&] { ++completes; });
    EXPECT_EQ(completes, 0);
    RunFrames(1);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenSequence, ANestedTweenWhoseTransformDiesDropsOutSilently) {
    SceneObject* o = App().CreateObject("o");
    float v = 0;
    int completes = 0;
    SequenceHandle s = Tweens::Sequence();
    s.Append(Tweens::Move(o->GetTransform(), {1, 0, 0}, 1.0f).OnComplete([&] { ++completes; }))
        .Join(FloatTo(v, 1.0f, 1.0f))
        .OnComplete([&] { completes += 10; });
    // Lets the nested move start first, so the object is destroyed under a tween that is already
    // playing.
    RunFrames(1, QUARTER);
    App().Destroy(o);
    RunFrames(4, QUARTER);
    EXPECT_EQ(v, 1.0f);
    // Exactly 10 means the sequence completed while the dead move's own callback stayed silent; 11
    // would mean both had fired.
    EXPECT_EQ(completes, 10);
}

TEST_F(TweenSequence, RunsOnGameTimeOrRealTimeAsASequence) {
    float game = 0, real = 0;
    Tweens::Sequence().Append(FloatTo(game, 1.0f, 1.0f));
    // The nested tween asks for game time, but the sequence's setting decides. With game time
    // frozen, this one still reaches 0.5 after half a second.
    Tweens::Sequence().Append(FloatTo(real, 1.0f, 1.0f).SetIgnoreTimeScale(false)).SetIgnoreTimeScale();
    Time::SetScale(0.0f);
    RunFrames(2, QUARTER);
    EXPECT_EQ(game, 0.0f);
    EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(TweenSequence, KillTargetLeavesSequencesAloneUnlessBound) {
    SceneObject* o = App().CreateObject("o");
    Transform& t = o->GetTransform();
    SequenceHandle free = Tweens::Sequence();
    free.Append(Tweens::MoveX(t, 1.0f, 1.0f));
    SequenceHandle bound = Tweens::Sequence();
    bound.Append(Tweens::MoveY(t, 1.0f, 1.0f)).BindTo(&t);
    // The count is 1 because only the bound sequence matches. The nested MoveX also acts on t, yet
    // it belongs to its sequence and is neither counted nor killed.
    EXPECT_EQ(Tweens::KillTarget(t), 1);
    EXPECT_TRUE(free.IsActive());
    EXPECT_FALSE(bound.IsActive());
}

}  // namespace
