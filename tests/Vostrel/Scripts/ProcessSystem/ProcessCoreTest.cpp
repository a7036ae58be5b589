/*
 * Runs timed processes through simulated seconds and checks their progress, their end and their
 * handling of stops and restarts. A recording process logs its progress at each step and can hold
 * back the callback that lets a run move from preparation to progress. The fixture adds an end
 * handler that notes the state seen at the moment a run ends. Checks are placed shortly before and
 * after the expected end, because time advances in whole frames.
 */
#include "Vostrel/Scripts/ProcessSystem/ProcessCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ProcessSystem/LoopProcess.h"

using Engine::LogLevel;
using Engine::Scene;
using Vostrel::Scripts::ProcessSystem::LoopProcess;
using Vostrel::Scripts::ProcessSystem::Core::ProcessCore;

namespace {

// Records every hook; can hold its preparation callbacks back for the test to call.
class RecordingProcess : public ProcessCore {
public:
    // Read when a run starts, so changing it affects the next StartProcessing and not a run
    // already under way.
    bool DeferPreparation = false;
    // Callbacks stay here in order of their starts, even after their run is stopped, so a stale
    // one can still be called later by its index.
    std::vector<std::function<void()>> Pending;
    std::vector<float> Steps;
    int Ends = 0;

protected:
    void OnProcessStart(std::function<void()> onPreparationCompleted) override {
        if (DeferPreparation) {
            Pending.push_back(std::move(onPreparationCompleted));
        } else {
            onPreparationCompleted();
        }
    }
    // Samples the progress on each step, so Steps also shows whether any progress is running at
    // all: a frozen size means none is.
    void OnProcess() override { Steps.push_back(CurrentProcessPercentage()); }
    void OnProcessEnd() override { ++Ends; }
};

class ProcessCoreTest : public TestSupport::AppFixture {
protected:
    // Builds a scene with one process of type T and returns it by its own type. The end handler
    // reads the Process member, which is set after the scene has loaded, so a run must not end
    // before this returns.
    template <class T>
    T* LoadProcess(float duration) {
        T* process = nullptr;
        LoadScene([&](Scene& s) {
            process = s.CreateObject("Process")->AddComponent<T>();
            process->ProcessDuration = duration;
            process->OnProcessEndAction.AddStatic([this] {
                ++EndActions;
                EndActionSaw.emplace_back(Process->CurrentProcessPercentage(), Process->IsWorking());
            });
        });
        Process = process;
        return process;
    }

    int EndActions = 0;
    std::vector<std::pair<float, bool>> EndActionSaw;
    ProcessCore* Process = nullptr;
};

TEST_F(ProcessCoreTest, RunReportsRisingProgressAndEndsReset) {
    auto* process = LoadProcess<RecordingProcess>(2.0f);
    process->StartProcessing();
    EXPECT_TRUE(process->IsWorking());
    RunSeconds(1.0f);
    EXPECT_NEAR(process->CurrentProcessPercentage(), 0.5f, 0.02f);
    EXPECT_EQ(EndActions, 0);
    RunSeconds(1.1f);

    ASSERT_GE(process->Steps.size(), 100u);
    // The first step already has some progress, but less than 0.02 of the 2 seconds, so a run
    // begins near zero and does not jump.
    EXPECT_GT(process->Steps.front(), 0.0f);
    EXPECT_LT(process->Steps.front(), 0.02f);
    for (std::size_t i = 1; i < process->Steps.size(); ++i) EXPECT_GT(process->Steps[i], process->Steps[i - 1]);
    // The last step must report exactly 1, so a listener can rely on seeing the full value before
    // the reset.
    EXPECT_EQ(process->Steps.back(), 1.0f);

    EXPECT_EQ(EndActions, 1);
    // The end response list sees the progress reset while the run still counts as working.
    EXPECT_EQ(EndActionSaw, (std::vector<std::pair<float, bool>>{{0.0f, true}}));
    EXPECT_EQ(process->Ends, 1);
    EXPECT_FALSE(process->IsWorking());
    EXPECT_EQ(process->CurrentProcessPercentage(), 0.0f);
}

// The second start comes at 0.3 s. Had it restarted the run, the end would come at 1.3 s and the
// check at 1.1 s would find none; had it been queued, the further two seconds would show a second
// end.
TEST_F(ProcessCoreTest, SecondStartIsRefusedWithOneWarning) {
    auto* process = LoadProcess<RecordingProcess>(1.0f);
    process->StartProcessing();
    RunSeconds(0.3f);
    process->StartProcessing();
    ASSERT_EQ(Logs().Count(LogLevel::Warning), 1);
    const Engine::LogEntry& warning = Logs().Entries().back();
    EXPECT_EQ(warning.Text, "Process is already working");
    EXPECT_EQ(warning.Context, "Process");
    RunSeconds(0.8f);
    EXPECT_EQ(EndActions, 1);  // the first run was not disturbed and no second one began
    RunSeconds(2.0f);
    EXPECT_EQ(EndActions, 1);
    EXPECT_EQ(process->Ends, 1);
}

// A forced stop resets the progress but calls neither the end hook nor the end handlers.
TEST_F(ProcessCoreTest, ForceStopHalfWayEndsNothingAndAFreshRunCanStart) {
    auto* process = LoadProcess<RecordingProcess>(2.0f);
    process->ForceStopProcessing();  // idle: ignored
    process->StartProcessing();
    RunSeconds(1.0f);
    process->ForceStopProcessing();
    EXPECT_FALSE(process->IsWorking());
    EXPECT_EQ(process->CurrentProcessPercentage(), 0.0f);
    const std::size_t steps = process->Steps.size();
    RunSeconds(2.0f);
    EXPECT_EQ(process->Steps.size(), steps);
    EXPECT_EQ(EndActions, 0);
    EXPECT_EQ(process->Ends, 0);

    process->StartProcessing();
    // 1.9 of 2 seconds gives 0.95, so the new run counts from zero. Resuming at the stopped half
    // would have ended it after one second.
    RunSeconds(1.9f);
    EXPECT_EQ(EndActions, 0);
    EXPECT_NEAR(process->CurrentProcessPercentage(), 0.95f, 0.02f);
    RunSeconds(0.2f);
    EXPECT_EQ(EndActions, 1);
    EXPECT_EQ(process->Ends, 1);
}

TEST_F(ProcessCoreTest, LoopProcessEndsAboutOnceASecondUntilForceStopped) {
    auto* process = LoadProcess<LoopProcess>(1.0f);
    process->StartProcessing();
    RunSeconds(5.05f);
    // Five rounds fit into 5.05 s only if almost no time is lost between them, so four are
    // accepted as well.
    EXPECT_GE(EndActions, 4);
    EXPECT_LE(EndActions, 5);
    EXPECT_TRUE(process->IsWorking());
    for (const auto& [percentage, working] : EndActionSaw) {
        EXPECT_EQ(percentage, 0.0f);
        EXPECT_TRUE(working);
    }
    // Moves on into a round, so that the stop hits progress under way rather than the moment of an
    // end.
    RunSeconds(0.3f);
    process->ForceStopProcessing();
    const int ends = EndActions;
    RunSeconds(3.0f);
    EXPECT_EQ(EndActions, ends);
    EXPECT_FALSE(process->IsWorking());
}

// The new duration of 3 s is set halfway through a 1 s run, which must still end by 1.1 s. The
// next run then takes the 3 s: not over at 2.9, over at 3.1.
TEST_F(ProcessCoreTest, DurationChangeDuringARunAppliesToTheNextRun) {
    auto* process = LoadProcess<RecordingProcess>(1.0f);
    process->StartProcessing();
    RunSeconds(0.5f);
    process->SetDuration(3.0f);
    RunSeconds(0.6f);
    EXPECT_EQ(EndActions, 1);

    process->StartProcessing();
    RunSeconds(2.9f);
    EXPECT_EQ(EndActions, 1);
    RunSeconds(0.2f);
    EXPECT_EQ(EndActions, 2);
}

TEST_F(ProcessCoreTest, HalfTimeScaleStretchesOneSecondToTwoRealSeconds) {
    auto* process = LoadProcess<RecordingProcess>(1.0f);
    Engine::Time::SetScale(0.5f);
    process->StartProcessing();
    // Real seconds since the start, paired with the expected progress. At half scale 1.5 real
    // seconds are 0.75 scaled ones, which is 0.75 of the 1 s duration.
    const std::vector<std::pair<float, float>> timeline = {{0.5f, 0.25f}, {1.0f, 0.5f}, {1.5f, 0.75f}, {1.9f, 0.95f}};
    float elapsed = 0.0f;
    for (const auto& [realSeconds, expected] : timeline) {
        // The timeline holds absolute times, so only the difference to the previous entry is run.
        RunSeconds(realSeconds - elapsed);
        elapsed = realSeconds;
        EXPECT_NEAR(process->CurrentProcessPercentage(), expected, 0.02f) << "at " << realSeconds << " s";
        EXPECT_TRUE(process->IsWorking());
        EXPECT_EQ(EndActions, 0);
    }
    RunSeconds(0.15f);
    EXPECT_EQ(EndActions, 1);
    EXPECT_FALSE(process->IsWorking());
}

// A callback belongs to the run it was handed to. It must do nothing after that run is stopped,
// even when another run is waiting for its own preparation, so checking merely that the process is
// working would not be enough.
TEST_F(ProcessCoreTest, PreparationCallbackOfAStoppedRunIsIgnored) {
    auto* process = LoadProcess<RecordingProcess>(1.0f);
    process->DeferPreparation = true;
    process->StartProcessing();
    RunSeconds(0.5f);
    EXPECT_TRUE(process->Steps.empty());  // still preparing
    process->ForceStopProcessing();
    process->Pending.at(0)();
    RunSeconds(2.0f);
    EXPECT_TRUE(process->Steps.empty());
    EXPECT_EQ(EndActions, 0);

    process->StartProcessing();
    process->Pending.at(0)();  // belongs to the stopped run
    RunSeconds(0.5f);
    EXPECT_TRUE(process->Steps.empty());
    process->Pending.at(1)();
    // The second is counted from this callback; the half second spent preparing adds nothing to
    // the progress.
    RunSeconds(1.1f);
    EXPECT_FALSE(process->Steps.empty());
    EXPECT_EQ(EndActions, 1);
    EXPECT_EQ(process->Ends, 1);
}

TEST_F(ProcessCoreTest, PreparationCallbackCalledTwiceRestartsTheProgressOnce) {
    auto* process = LoadProcess<RecordingProcess>(1.0f);
    process->DeferPreparation = true;
    process->StartProcessing();
    process->Pending.at(0)();
    RunSeconds(0.5f);
    process->Pending.at(0)();
    RunSeconds(0.1f);
    // The second call came at 0.5, so a tenth of a second later the progress is about 0.1 rather
    // than 0.6. The single end below shows that the first progress was replaced and did not go on
    // beside the new one.
    EXPECT_LT(process->CurrentProcessPercentage(), 0.2f);
    RunSeconds(2.0f);
    EXPECT_EQ(EndActions, 1);
    EXPECT_EQ(process->Ends, 1);
}

// A run started from the end response list outlives the end of the run that
// started it (that end leaves the process idle); a later start must kill its
// progress at once, not only when its own preparation completes.
TEST_F(ProcessCoreTest, StartingARunKillsAProgressStillRunning) {
    auto* process = LoadProcess<RecordingProcess>(1.0f);
    bool restarted = false;
    process->OnProcessEndAction.AddStatic([&] {
        if (restarted) return;
        restarted = true;
        // During the end handlers the old run still counts as working, so StartProcessing would be
        // refused with a warning without this stop.
        process->ForceStopProcessing();
        process->StartProcessing();
    });
    process->StartProcessing();
    RunSeconds(1.1f);
    ASSERT_TRUE(restarted);
    EXPECT_EQ(EndActions, 1);
    EXPECT_FALSE(process->IsWorking());  // the first run's end left it idle...
    RunSeconds(0.4f);
    EXPECT_GT(process->CurrentProcessPercentage(), 0.3f);  // ...with the restarted progress running

    process->DeferPreparation = true;
    process->StartProcessing();
    const std::size_t steps = process->Steps.size();
    // Long enough for the restarted progress to have reached its end if the new start had left it
    // alive.
    RunSeconds(1.5f);
    EXPECT_EQ(EndActions, 1);  // the older progress never reached its end
    EXPECT_EQ(process->Steps.size(), steps);
    EXPECT_TRUE(process->IsWorking());  // still preparing

    // Index 0 is the latest start, because the two earlier runs prepared at once and stored no
    // callback.
    process->Pending.at(0)();
    RunSeconds(1.1f);
    EXPECT_EQ(EndActions, 2);
    EXPECT_EQ(process->Ends, 2);
    EXPECT_FALSE(process->IsWorking());
}

}  // namespace
