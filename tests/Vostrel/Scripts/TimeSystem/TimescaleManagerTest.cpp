/*
 * Drives TimescaleManager through frames of a test application and checks that the time scale and
 * the physics step move together, the step being the scale times PHYSICS_STEP_PER_SCALE. Timed
 * changes, slow motion and frame freezes count as active tweens, so a test starts one, runs frames
 * until none is left, and judges the samples taken on the way. At scale 0 game time stands still
 * while real time goes on. A direct SetTimescale ends whatever is running, which the loops over
 * cases use to start afresh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Tween/Tweens.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/TimeSystem/TimeScaleSetter.h"
#include "Vostrel/Scripts/TimeSystem/TimescaleManager.h"

using namespace Engine;
using Vostrel::Scripts::TimeSystem::TimescaleManager;
using Vostrel::Scripts::TimeSystem::TimeScaleSetter;

namespace {

constexpr const char* INVALID_SCALE = "Time scale must be a finite number of at least 0";

// Counts physics steps, so a test can tell whether physics ran during a stretch of frames.
class StepCounter : public Component {
public:
    int Steps = 0;

protected:
    void OnPhysicsStep() override { ++Steps; }
};

struct Sample {
    double Real;
    float Scale;
    float Step;
};

class TimescaleManagerTest : public TestSupport::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        LoadScene([this](Scene& s) { Counter = s.CreateObject("Counter")->AddComponent<StepCounter>(); });
    }

    // Runs frames until no tween or delayed call is left, sampling the clock after each frame.
    std::vector<Sample> RunUntilSettled(int maxFrames = 3000) {
        std::vector<Sample> samples;
        // The limit of 3000 frames, 50 s at 60 frames a second, turns a tween that never ends into
        // a failure below instead of a hang. If nothing is active at the start, the result is
        // empty, so callers check for that before they use back().
        for (int i = 0; i < maxFrames && Tweens::ActiveCount() > 0; ++i) {
            RunFrames(1);
            samples.push_back({Time::RealTime(), Time::Scale(), Time::PhysicsStep()});
        }
        EXPECT_EQ(Tweens::ActiveCount(), 0) << "still running after " << maxFrames << " frames";
        return samples;
    }

    // Stops at the first sample that breaks the rule, but only leaves this helper; the calling
    // test goes on. An empty list passes.
    static void ExpectStepFollowsScale(const std::vector<Sample>& samples) {
        for (const Sample& s : samples) {
            ASSERT_FLOAT_EQ(s.Step, s.Scale * TimescaleManager::PHYSICS_STEP_PER_SCALE) << "at " << s.Real;
        }
    }

    StepCounter* Counter = nullptr;
};

TEST_F(TimescaleManagerTest, SetTimescaleSetsTheScaleAndThePhysicsStep) {
    const std::pair<float, float> cases[] = {{0.5f, 0.01f}, {1.0f, 0.02f}, {0.1f, 0.002f}, {2.0f, 0.04f}, {0.0f, 0.0f}};
    for (const auto& [scale, step] : cases) {
        TimescaleManager::SetTimescale(scale);
        EXPECT_EQ(Time::Scale(), scale);
        // The scale is stored as given and compared exactly, while the step is a product and may
        // differ in its last bits.
        EXPECT_FLOAT_EQ(Time::PhysicsStep(), step);
    }
}

TEST_F(TimescaleManagerTest, InvalidScalesAreRefused) {
    // Starts from 0.5 and not from 1, so a refusal that fell back to the normal scale would be
    // noticed.
    TimescaleManager::SetTimescale(0.5f);
    const float invalid[] = {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (float scale : invalid) {
        Logs().Clear();
        TimescaleManager::SetTimescale(scale);
        TimescaleManager::ChangeTimescale(scale, 0.1f);
        // 20 frames are about 0.33 s, longer than the 0.1 s change, so a change that had started
        // after all would have moved the scale by now.
        RunFrames(20);
        EXPECT_EQ(Time::Scale(), 0.5f);
        EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.01f);
        // One error from each of the two calls; the log is cleared on each pass to keep this count
        // apart.
        EXPECT_EQ(Logs().Count(LogLevel::Error), 2);
        EXPECT_TRUE(Logs().Has(LogLevel::Error, INVALID_SCALE));
    }
}

TEST_F(TimescaleManagerTest, ChangeEndsExactlyOnItsTargetAndIsSlowedByTheScaleItLowers) {
    TimescaleManager::ChangeTimescale(0.1f, 0.25f);
    std::vector<Sample> samples = RunUntilSettled();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().Scale, 0.1f);
    EXPECT_EQ(samples.back().Step, 0.1f * TimescaleManager::PHYSICS_STEP_PER_SCALE);
    // On real time the change would be over within one frame of 0.25 s. It runs on game time,
    // which slows down as the scale falls, and so takes longer.
    EXPECT_GT(samples.back().Real, 0.25 + 1.0 / 60.0);  // game time ran slower than real time
    for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_LE(samples[i].Scale, samples[i - 1].Scale);
    ExpectStepFollowsScale(samples);
}

struct OverlapCase {
    float FirstTarget, FirstDuration, SecondTarget, SecondDuration, Final;
};

TEST_F(TimescaleManagerTest, OverlappingChangesLeaveTheTargetOfTheOneThatEndsLast) {
    const OverlapCase cases[] = {
        {0.1f, 0.25f, 1.0f, 2.0f, 1.0f},   // the second ends last
        {0.5f, 2.0f, 2.0f, 0.1f, 0.5f},    // the first ends last
    };
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.Final);
        // Ends what is left of the case before and gives both cases the same starting scale.
        TimescaleManager::SetTimescale(1.0f);
        TimescaleManager::ChangeTimescale(c.FirstTarget, c.FirstDuration);
        RunFrames(3);
        float before = Time::Scale();
        // Makes sure the first change is already writing the scale when the second one starts.
        EXPECT_NE(before, 1.0f);
        TimescaleManager::ChangeTimescale(c.SecondTarget, c.SecondDuration);
        std::vector<Sample> samples = RunUntilSettled();
        ASSERT_FALSE(samples.empty());
        // Neither change cancels the other. In the second case the 0.1 s change to 2 finishes
        // early, and the 2 s change keeps writing until it lands on 0.5.
        EXPECT_EQ(samples.back().Scale, c.Final);
        ExpectStepFollowsScale(samples);
    }
}

TEST_F(TimescaleManagerTest, SlowMotionDipsHoldsOnRealTimeAndReturns) {
    const double start = Time::RealTime();
    TimescaleManager::EnterSlowMotion(0.2f, 0.5f, 1.0f);
    std::vector<Sample> samples = RunUntilSettled();
    ASSERT_FALSE(samples.empty());
    ExpectStepFollowsScale(samples);

    // Find the hold: the frames at exactly the target.
    std::size_t holdBegin = samples.size(), holdEnd = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Exact comparison works because the dip lands on its target precisely; frames that are
        // merely close to it still belong to the dip or the return.
        if (samples[i].Scale == 0.2f) {
            holdBegin = std::min(holdBegin, i);
            holdEnd = i;
        }
    }
    ASSERT_LT(holdBegin, samples.size());
    const double frame = 1.0 / 60.0;
    const double dip = samples[holdBegin].Real - start;
    const double hold = samples[holdEnd].Real - samples[holdBegin].Real;
    const double back = samples.back().Real - samples[holdEnd].Real;
    EXPECT_GT(dip, 0.5);                   // the dip runs on game time, slowed by itself
    // The start and the end of the hold can only be seen at frame boundaries, hence a tolerance of
    // one and a half frames.
    EXPECT_NEAR(hold, 1.0, 1.5 * frame);   // the hold is real time
    EXPECT_GT(back, 0.1);
    EXPECT_LT(back, 0.5 + frame);          // the return starts at about real-time pace and speeds up
    // The scale must not rise before the hold, nor fall after it in the next loop, so the manager
    // may not jump back at either edge.
    for (std::size_t i = 1; i <= holdBegin; ++i) EXPECT_LE(samples[i].Scale, samples[i - 1].Scale);
    for (std::size_t i = holdEnd + 1; i < samples.size(); ++i) EXPECT_GE(samples[i].Scale, samples[i - 1].Scale);
    EXPECT_EQ(samples.back().Scale, 1.0f);
}

TEST_F(TimescaleManagerTest, SlowMotionStartedBelowOneDipsFromOneAndReturnsToOne) {
    TimescaleManager::SetTimescale(0.5f);
    TimescaleManager::EnterSlowMotion(0.2f, 0.5f, 1.0f);
    RunFrames(1);
    // Had the dip begun at 0.5, the scale would already be below that after one frame.
    EXPECT_GT(Time::Scale(), 0.5f);  // the dip starts from 1, not from 0.5
    std::vector<Sample> samples = RunUntilSettled();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().Scale, 1.0f);
}

TEST_F(TimescaleManagerTest, SlowMotionStartedAboveOneReturnsToThatScale) {
    TimescaleManager::SetTimescale(2.0f);
    TimescaleManager::EnterSlowMotion(0.5f, 0.2f, 0.3f);
    std::vector<Sample> samples = RunUntilSettled();
    ASSERT_FALSE(samples.empty());
    // Together with the test above this gives the rule for the return: a start below 1 goes back
    // to 1, a start above 1 goes back to where it was.
    EXPECT_EQ(samples.back().Scale, 2.0f);
}

TEST_F(TimescaleManagerTest, SlowMotionToZeroOrBelowStopsGameTimeAtOnceAndRestoresAfterTheHold) {
    // A negative target is taken as 0 here, although SetTimescale refuses it.
    for (float target : {0.0f, -1.0f}) {
        SCOPED_TRACE(target);
        TimescaleManager::SetTimescale(1.0f);
        RunFrames(1);
        TimescaleManager::EnterSlowMotion(target, 0.5f, 1.0f);
        // Read before a frame has run: the stop takes effect inside the call and skips the 0.5 s
        // dip.
        EXPECT_EQ(Time::Scale(), 0.0f);
        EXPECT_EQ(Time::PhysicsStep(), 0.0f);
        const double game = Time::GameTime();
        const int steps = Counter->Steps;
        // Stops one and a half frames short of the 1 s hold, so the freeze is still on. The 3
        // frames below then carry the clock past its end.
        RunSeconds(1.0f - 1.5f / 60.0f);
        EXPECT_EQ(Time::GameTime(), game);
        EXPECT_EQ(Counter->Steps, steps);  // no physics step while the step length is 0
        RunFrames(3);
        EXPECT_EQ(Time::Scale(), 1.0f);
        EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);
        EXPECT_EQ(Tweens::ActiveCount(), 0);
        // The scale came back during the frames above; one whole frame at scale 1 is needed before
        // game time is sure to have moved.
        RunFrames(1);
        EXPECT_GT(Time::GameTime(), game);
    }
}

TEST_F(TimescaleManagerTest, FrameFreezeStopsGameTimeForTheGivenNumberOfFrames) {
    RunFrames(1);  // the last frame lasted 1/60 s
    TimescaleManager::FrameFreeze(3);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_EQ(Time::PhysicsStep(), 0.0f);
    const double game = Time::GameTime();
    const double real = Time::RealTime();
    const int steps = Counter->Steps;
    // Three frames of 1/60 s: 0.05 s of real time with game time standing still.
    RunFrames(3);
    EXPECT_EQ(Time::GameTime(), game);
    EXPECT_EQ(Counter->Steps, steps);
    EXPECT_NEAR(Time::RealTime() - real, 0.05, 1e-6);
    // The third frame brings the scale back but adds no game time itself, so the scale is already
    // 1 while game time is still unchanged.
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);
    RunFrames(1);
    EXPECT_GT(Time::GameTime(), game);
}

TEST_F(TimescaleManagerTest, FrameFreezeDuringSlowMotionEndsAtScaleOne) {
    TimescaleManager::SetTimescale(0.3f);
    RunFrames(1);
    TimescaleManager::FrameFreeze(2);
    RunFrames(3);
    // The freeze does not remember the 0.3 it interrupted; it ends at 1.
    EXPECT_EQ(Time::Scale(), 1.0f);
}

TEST_F(TimescaleManagerTest, ChangesRunOnAcrossASceneLoad) {
    TimescaleManager::ChangeTimescale(0.5f, 0.5f);
    RunFrames(2);
    // The change belongs to the application and not to the scene, so replacing the scene in the
    // middle must not leave the scale halfway.
    LoadScene([](Scene& s) { s.CreateObject("Other"); }, 1);
    std::vector<Sample> samples = RunUntilSettled();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().Scale, 0.5f);
}

TEST_F(TimescaleManagerTest, TimeScaleSetterChangesTheScaleOverAShortTransition) {
    TimeScaleSetter* setter = App().CreateObject("Setter")->AddComponent<TimeScaleSetter>();
    setter->SetTimeScale(0.5f);
    // One frame in, the scale has to lie strictly between 1 and 0.5, which shows a transition and
    // not a jump. After 11 frames, about 0.18 s, it must have landed.
    RunFrames(1);
    EXPECT_LT(Time::Scale(), 1.0f);
    EXPECT_GT(Time::Scale(), 0.5f);
    RunFrames(10);
    EXPECT_EQ(Time::Scale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.01f);
}

}  // namespace

namespace {

TEST_F(TimescaleManagerTest, AChangeToZeroLandsOnZeroAfterItsDurationOfRealTime) {
    const double start = Time::RealTime();
    TimescaleManager::ChangeTimescale(0.0f, 0.5f);
    std::vector<Sample> samples = RunUntilSettled();
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back().Scale, 0.0f);
    EXPECT_EQ(samples.back().Step, 0.0f);
    // On game time this change would slow itself down ever more on the way to 0. It takes its 0.5
    // s from real time instead, give or take a frame and a half.
    EXPECT_NEAR(samples.back().Real - start, 0.5, 1.5 / 60.0);
    for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_LE(samples[i].Scale, samples[i - 1].Scale);
    ExpectStepFollowsScale(samples);
}

TEST_F(TimescaleManagerTest, AResumeAfterAChangeToZeroStays) {
    TimescaleManager::ChangeTimescale(0.0f, 2.0f);
    // Far longer than the 2 s change, so it has landed and left nothing active that could write 0
    // again after the resume.
    RunSeconds(600.0f);
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    TimescaleManager::SetTimescale(1.0f);
    RunFrames(5);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);
}

// A named way to start something on the manager. Start is a plain function pointer, so the lambdas
// in the tables below must not capture.
struct Starter {
    const char* Name;
    void (*Start)();
};
// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes.
void PrintTo(const Starter& s, std::ostream* os) { *os << s.Name; }

// Uses WithParamInterface because the fixture already derives from the GoogleTest base class;
// TestWithParam would bring in a second one.
class DirectSetEndsWhatRuns : public TimescaleManagerTest, public ::testing::WithParamInterface<Starter> {};

TEST_P(DirectSetEndsWhatRuns, NothingWritesTheScaleAfterwards) {
    RunFrames(1);
    GetParam().Start();
    // 6 frames are 0.1 s, and each starter runs for much longer, so something is still active when
    // the direct set comes.
    RunFrames(6);
    ASSERT_GT(Tweens::ActiveCount(), 0);
    // 0.7 is neither a target nor a return value of a starter, so a late write that lands would be
    // visible.
    TimescaleManager::SetTimescale(0.7f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Outlasts the longest starter, which takes 10 s.
    RunSeconds(60.0f);
    EXPECT_EQ(Time::Scale(), 0.7f);
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.7f * TimescaleManager::PHYSICS_STEP_PER_SCALE);
}

const Starter STARTERS[] = {
    {"ChangeToZero", [] { TimescaleManager::ChangeTimescale(0.0f, 10.0f); }},
    {"ChangeDown", [] { TimescaleManager::ChangeTimescale(0.5f, 2.0f); }},
    {"ChangeUp", [] { TimescaleManager::ChangeTimescale(3.0f, 2.0f); }},
    {"SlowMotion", [] { TimescaleManager::EnterSlowMotion(0.2f, 0.5f, 1.0f); }},
    {"SlowMotionToZero", [] { TimescaleManager::EnterSlowMotion(0.0f, 0.5f, 5.0f); }},
    {"FrameFreeze", [] { TimescaleManager::FrameFreeze(60); }},
    {"TwoAtOnce",
     [] {
         TimescaleManager::ChangeTimescale(0.2f, 1.0f);
         TimescaleManager::EnterSlowMotion(0.5f, 0.5f, 1.0f);
     }},
};

// The generated names become part of the test names, so they have to be unique and free of spaces
// and punctuation.
INSTANTIATE_TEST_SUITE_P(Runs, DirectSetEndsWhatRuns, ::testing::ValuesIn(STARTERS),
                         [](const auto& info) { return std::string(info.param.Name); });

// Pausing (scale 0) and resuming by every path the manager offers.
struct PauseResume {
    Starter Pause;
    Starter Resume;
};
void PrintTo(const PauseResume& p, std::ostream* os) { *os << "pause by " << p.Pause.Name << ", resume by " << p.Resume.Name; }

class PauseAndResume : public TimescaleManagerTest, public ::testing::WithParamInterface<PauseResume> {};

TEST_P(PauseAndResume, GameTimeStopsAndRunsAgainAtScaleOne) {
    // Gives FrameFreeze the length of a last frame to work with, as both the pauses and the
    // resumes include it.
    RunFrames(1);
    GetParam().Pause.Start();
    RunSeconds(1.0f);  // a pause by change lands on 0 within its duration
    ASSERT_EQ(Time::Scale(), 0.0f);
    ASSERT_EQ(Time::PhysicsStep(), 0.0f);
    const double paused = Time::GameTime();
    const int steps = Counter->Steps;
    RunFrames(30);
    EXPECT_EQ(Time::GameTime(), paused);
    EXPECT_EQ(Counter->Steps, steps);

    GetParam().Resume.Start();
    // Three frames, because the resume by FrameFreeze(2) keeps game time still for the first two.
    RunFrames(3);
    EXPECT_GT(Time::GameTime(), paused);
    // May come back empty, as a direct resume leaves nothing running. The final scale is therefore
    // read from Time and not from the last sample.
    std::vector<Sample> samples = RunUntilSettled();
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_FLOAT_EQ(Time::PhysicsStep(), 0.02f);
    ExpectStepFollowsScale(samples);
    RunSeconds(10.0f);
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_GT(Counter->Steps, steps);
}

// The slow motion and the freeze would end by themselves only after about 20 s (1200 frames of
// 1/60 s). The test stays paused for 1.5 s, so it is the resume that sets time going again.
const Starter PAUSES[] = {
    {"Direct", [] { TimescaleManager::SetTimescale(0.0f); }},
    {"Change", [] { TimescaleManager::ChangeTimescale(0.0f, 0.5f); }},
    {"SlowMotion", [] { TimescaleManager::EnterSlowMotion(0.0f, 0.5f, 20.0f); }},
    {"FrameFreeze", [] { TimescaleManager::FrameFreeze(1200); }},
};

// Each of these has to leave scale 0 although game time stands still at that moment, and each ends
// at 1: the slow motion dips from 1 to 0.5 and returns.
const Starter RESUMES[] = {
    {"Direct", [] { TimescaleManager::SetTimescale(1.0f); }},
    {"Change", [] { TimescaleManager::ChangeTimescale(1.0f, 0.5f); }},
    {"FrameFreeze", [] { TimescaleManager::FrameFreeze(2); }},
    {"SlowMotion", [] { TimescaleManager::EnterSlowMotion(0.5f, 0.2f, 0.3f); }},
};

// Pairs each pause with each resume, 4 * 4 = 16 combinations, so a new entry in either table is
// covered without further changes.
std::vector<PauseResume> AllPauseResumes() {
    std::vector<PauseResume> all;
    for (const Starter& pause : PAUSES) {
        for (const Starter& resume : RESUMES) all.push_back({pause, resume});
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Paths, PauseAndResume, ::testing::ValuesIn(AllPauseResumes()), [](const auto& info) {
    // Builds names such as PauseByDirectResumeByChange, unique as long as the names within each
    // table are.
    return std::string("PauseBy") + info.param.Pause.Name + "ResumeBy" + info.param.Resume.Name;
});

}  // namespace
