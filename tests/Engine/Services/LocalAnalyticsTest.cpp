/*
 * Checks an analytics service that appends each report as a JSON line to a file and tells
 * listeners when it is ready. Initialize writes its own line, and the next Frame makes the service
 * ready and runs the waiting callbacks in the order they were added; later frames run only those
 * added since. The service tests share a fixture with a fresh temporary folder and a captured log,
 * so both the file's bytes and the messages can be compared exactly. The last test covers the
 * recording fake, whose readiness is switched by the test itself.
 */
#include "Engine/Services/LocalAnalytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "Support/FakeAnalytics.h"
#include "Support/LogCapture.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Engine::LocalAnalytics;
using Engine::LogEntry;
using Engine::LogLevel;
using TestSupport::FakeAnalytics;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Binary mode keeps line endings as written, so the comparison is byte for byte on every platform.
// A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class LocalAnalyticsTest : public ::testing::Test {
protected:
    // The log since the last call, as "warning: text" / "error: text".
    std::vector<std::string> TakeLog() {
        std::vector<std::string> texts;
        for (const LogEntry& entry : _logs.Entries()) {
            // Levels other than error and warning are all labelled info, so even a harmless
            // message makes an empty-log check fail.
            const char* level = entry.Level == LogLevel::Error     ? "error: "
                                : entry.Level == LogLevel::Warning ? "warning: "
                                                                   : "info: ";
            texts.push_back(level + entry.Text);
        }
        _logs.Clear();
        return texts;
    }

    // Must stay above Folder, which is built from it: members are initialised in order of
    // declaration.
    TestSupport::TempFolder Temp;
    // The data folder; it does not exist until the first report.
    const fs::path Folder = Temp.Path() / "data";

private:
    TestSupport::LogCapture _logs;
};

TEST_F(LocalAnalyticsTest, BecomesReadyOnTheFrameAfterInitialize) {
    LocalAnalytics analytics(Folder);
    std::vector<std::string> calls;
    analytics.AddOnReady([&] { calls.push_back("first"); });
    analytics.AddOnReady([&] { calls.push_back("second"); });

    analytics.Frame();  // not initialised: frames change nothing
    analytics.Frame();
    EXPECT_FALSE(analytics.IsReady());
    EXPECT_THAT(calls, IsEmpty());

    analytics.Initialize();
    // Initialize itself runs no callback, so a caller may still register listeners right after it.
    EXPECT_FALSE(analytics.IsReady());
    EXPECT_THAT(calls, IsEmpty());

    analytics.Frame();
    EXPECT_TRUE(analytics.IsReady());
    EXPECT_THAT(calls, ElementsAre("first", "second"));

    // Callbacks run once. More frames while ready must not repeat them.
    analytics.Frame();
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre("first", "second"));
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(LocalAnalyticsTest, CallbackAddedWhileReadyRunsOnceAtTheNextFrame) {
    LocalAnalytics analytics(Folder);
    analytics.Initialize();
    analytics.Frame();
    ASSERT_TRUE(analytics.IsReady());

    std::vector<std::string> calls;
    analytics.AddOnReady([&] {
        calls.push_back("late");
        // Registering from inside a running callback must neither disturb the current round nor
        // join it. The inner callback therefore waits one more frame: "late" runs in the first,
        // "from inside" in the second, and nothing in the third.
        analytics.AddOnReady([&] { calls.push_back("from inside"); });
    });
    // Even when the service is already ready, AddOnReady does not call back at once.
    EXPECT_THAT(calls, IsEmpty());
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre("late"));
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre("late", "from inside"));
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre("late", "from inside"));
}

TEST_F(LocalAnalyticsTest, ThrowingCallbackIsLoggedAndTheOthersStillRun) {
    LocalAnalytics analytics(Folder);
    std::vector<std::string> calls;
    analytics.AddOnReady([&] { calls.push_back("before"); });
    analytics.AddOnReady([] { throw std::runtime_error("boom"); });
    // An empty callback is accepted and passed over without a log line; the only error expected
    // below belongs to the one that throws.
    analytics.AddOnReady(nullptr);
    analytics.AddOnReady([&] { calls.push_back("after"); });
    analytics.Initialize();
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre("before", "after"));
    EXPECT_THAT(TakeLog(), ElementsAre("error: Analytics on-ready callback failed: boom"));
    // The exception does not leave the round pending: the callbacks that succeeded are not run
    // again.
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre("before", "after"));
}

TEST_F(LocalAnalyticsTest, ReportsAreAppendedAsJsonLines) {
    {
        LocalAnalytics analytics(Folder);
        EXPECT_EQ(analytics.FilePath(), Folder / "analytics.jsonl");
        analytics.Initialize();
        // No Frame has run, so the service is not ready yet, but reports are written all the same.
        analytics.LevelStarted(3);
        analytics.LevelFailed(3);
        analytics.LevelStarted(3);
        analytics.LevelCompleted(3);
    }
    {
        // A later run adds to the same file.
        LocalAnalytics analytics(Folder);
        // This instance is never initialised, yet its reports reach the file. That is why the
        // expected text holds a single initialize line.
        analytics.LevelStarted(-1);
        // The largest 32-bit int and the -1 above show that level numbers are written as given,
        // without a range check.
        analytics.LevelCompleted(2147483647);
    }
    EXPECT_EQ(ReadBytes(Folder / "analytics.jsonl"),
              "{\"event\":\"initialize\"}\n"
              "{\"event\":\"level_started\",\"level\":3}\n"
              "{\"event\":\"level_failed\",\"level\":3}\n"
              "{\"event\":\"level_started\",\"level\":3}\n"
              "{\"event\":\"level_completed\",\"level\":3}\n"
              "{\"event\":\"level_started\",\"level\":-1}\n"
              "{\"event\":\"level_completed\",\"level\":2147483647}\n");
    EXPECT_THAT(TakeLog(), IsEmpty());
}

TEST_F(LocalAnalyticsTest, SecondInitializeIsIgnoredWithAWarning) {
    LocalAnalytics analytics(Folder);
    analytics.Initialize();
    analytics.Initialize();
    EXPECT_THAT(TakeLog(), ElementsAre("warning: Analytics already initialized"));
    // The repeated call does not bring readiness forward; it still takes a frame.
    EXPECT_FALSE(analytics.IsReady());
    analytics.Frame();
    EXPECT_TRUE(analytics.IsReady());
    // The ignored call leaves no second line in the file.
    EXPECT_EQ(ReadBytes(Folder / "analytics.jsonl"), "{\"event\":\"initialize\"}\n");
}

TEST_F(LocalAnalyticsTest, WriteFailureIsLoggedAndReadinessStillComes) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the service starts. A plain file at this path keeps the data folder from being created, and
    // every write fails.
    std::ofstream(Folder) << "a file where the folder should be";
    LocalAnalytics analytics(Folder);
    bool ran = false;
    analytics.AddOnReady([&] { ran = true; });
    analytics.Initialize();
    analytics.LevelStarted(1);
    analytics.LevelFailed(1);
    analytics.LevelCompleted(1);
    // Each failed report logs one error that names its event and does not throw, so a full disk or
    // a bad path cannot stop the game.
    EXPECT_THAT(TakeLog(), ElementsAre("error: Analytics write failed: initialize",
                                       "error: Analytics write failed: level_started",
                                       "error: Analytics write failed: level_failed",
                                       "error: Analytics write failed: level_completed"));
    // Readiness does not depend on the file: the callback runs although nothing could be written.
    analytics.Frame();
    EXPECT_TRUE(ran);
    EXPECT_EQ(ReadBytes(Folder), "a file where the folder should be");
}

TEST(FakeAnalyticsTest, ReadinessIsSetByTheTestAndCallsAreRecorded) {
    FakeAnalytics analytics;
    std::vector<int> calls;
    analytics.AddOnReady([&] { calls.push_back(1); });
    analytics.AddOnReady([&] { calls.push_back(2); });
    analytics.Initialize();
    // Unlike the real service, the fake does not become ready through Initialize and Frame, so a
    // test can hold it in the waiting state as long as it likes.
    analytics.Frame();
    EXPECT_FALSE(analytics.IsReady());
    EXPECT_THAT(calls, IsEmpty());

    analytics.SetReady(true);
    EXPECT_TRUE(analytics.IsReady());
    // SetReady runs the waiting callbacks at once, without a frame.
    EXPECT_THAT(calls, ElementsAre(1, 2));
    // Setting ready again must not replay callbacks that have already run.
    analytics.SetReady(true);
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre(1, 2));

    analytics.AddOnReady([&] { calls.push_back(3); });
    // Once ready, the fake acts like the real service: a new callback waits for the next Frame.
    EXPECT_EQ(analytics.PendingCallbacks(), 1);
    analytics.Frame();
    EXPECT_THAT(calls, ElementsAre(1, 2, 3));

    analytics.LevelStarted(4);
    analytics.LevelFailed(4);
    analytics.LevelCompleted(5);
    using Kind = FakeAnalytics::ReportKind;
    EXPECT_THAT(analytics.Reports(), ElementsAre(FakeAnalytics::Report{Kind::LevelStarted, 4},
                                                 FakeAnalytics::Report{Kind::LevelFailed, 4},
                                                 FakeAnalytics::Report{Kind::LevelCompleted, 5}));
    EXPECT_EQ(analytics.InitializeCalls(), 1);
    // Counts registrations over the whole test, including callbacks that have already run.
    EXPECT_EQ(analytics.AddOnReadyCalls(), 3);
}

}  // namespace
