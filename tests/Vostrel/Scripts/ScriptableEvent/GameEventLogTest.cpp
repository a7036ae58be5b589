// The event log: one record per raise, its display form, its lifetime.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogDetail.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEventLogs.h"

using namespace Vostrel::Scripts::ScriptableEvent;
using Engine::Handle;
using Engine::Scene;
using Engine::SceneObject;

namespace {

// A moment given on the local clock.
std::chrono::system_clock::time_point LocalMoment(int hour, int minute, int second) {
    std::tm tm{};
    // tm_year counts from 1900 and tm_mon from 0, so month 5 is June. The display form shows only
    // the time of day, so the date does not reach the expected texts.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 5;
    tm.tm_mday = 12;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies. With 0, the displayed
    // hour would be off by one wherever summer time is in force on that day.
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

class EventLog : public TestSupport::AppFixture {};

TEST_F(EventLog, EachRaiseAppendsItsEventSenderFrameAndTime) {
    auto* start = MakeAsset<GameEvent>("LevelStarted");
    auto* stop = MakeAsset<GameEvent>("CarStopped");
    SceneObject* car = nullptr;
    LoadScene([&](Scene& s) { car = s.CreateObject("Car"); });
    RunFrames(3);
    // The exact moment of a raise is unknown, so both records are bracketed between two readings
    // of the same clock.
    const auto before = std::chrono::system_clock::now();
    start->Raise(car);
    RunFrames(2);
    stop->Raise();
    const auto after = std::chrono::system_clock::now();

    const auto& logs = GameEventLogs::Logs();
    ASSERT_EQ(logs.size(), 2u);
    EXPECT_EQ(logs[0].EventName, "LevelStarted");
    EXPECT_EQ(logs[0].Sender.Get(), car);
    EXPECT_EQ(logs[0].FrameNo, 3);
    EXPECT_EQ(logs[1].EventName, "CarStopped");
    EXPECT_EQ(logs[1].Sender.Get(), nullptr);
    EXPECT_EQ(logs[1].FrameNo, Engine::Time::FrameCount());
    // 3 frames before the first raise and 2 more before the second; loading the scene adds none.
    EXPECT_EQ(logs[1].FrameNo, 5);
    for (const auto& record : logs) {
        EXPECT_LE(before, record.FireTime);
        EXPECT_LE(record.FireTime, after);
    }
}

TEST_F(EventLog, TheDisplayFormNamesTheSenderOrUnknown) {
    SceneObject* sender = nullptr;
    LoadScene([&](Scene& s) { sender = s.CreateObject("Gate"); });
    struct Case {
        const char* Name;
        int Hour, Minute, Second;
        long long Frame;
        bool WithSender, DestroySender;
        std::string Expected;
    };
    const Case cases[] = {
        {"named sender", 7, 8, 9, 42, true, false, "Bump \t 07:08:09 \t Frame: 42 \t Gate"},
        {"no sender", 23, 59, 1, 0, false, false, "Bump \t 23:59:01 \t Frame: 0 \t Unknown"},
        {"destroyed sender", 13, 0, 0, 7, true, true, "Bump \t 13:00:00 \t Frame: 7 \t Unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Handle<Engine::EngineObject> who;
        // The case that destroys its sender creates its own object, so the shared one from the
        // scene stays usable whatever the order of the cases.
        if (c.WithSender) who = c.DestroySender ? App().CreateObject("Doomed") : sender;
        GameEventLogDetail record("Bump", who);
        if (c.DestroySender) {
            App().Destroy(static_cast<SceneObject*>(who.Get()));
            // A frame runs so that the destruction can complete. The assert makes sure the handle
            // is really empty before the text is built.
            RunFrames(1);
            ASSERT_EQ(who.Get(), nullptr);
        }
        // The time and frame taken at construction are overwritten, which makes the text
        // independent of when the test runs.
        record.FireTime = LocalMoment(c.Hour, c.Minute, c.Second);
        record.FrameNo = c.Frame;
        // "Bump" has 4 characters and the separator " \t " has 3, so the time starts at index 7
        // and "07:08:09" takes 8.
        EXPECT_EQ(record.FireTimeStr(), c.Expected.substr(7, 8));
        EXPECT_EQ(record.FullString(), c.Expected);
    }
}

TEST_F(EventLog, TheLogOutlivesSceneLoadsAndStartsEmptyWithEveryApplication) {
    auto* ping = MakeAsset<GameEvent>("Ping");
    LoadScene([](Scene& s) { s.CreateObject("A"); });
    ping->Raise();
    LoadScene([](Scene& s) { s.CreateObject("B"); }, 1);
    ping->Raise();
    // One record from each side of the second scene load.
    EXPECT_EQ(GameEventLogs::Logs().size(), 2u);
    GameEventLogs::ClearLogs();
    EXPECT_TRUE(GameEventLogs::Logs().empty());
    // Puts a record back after the clearing; without it the log would be empty before the restart
    // and the last check would prove nothing.
    ping->Raise();
    RestartApp();
    EXPECT_TRUE(GameEventLogs::Logs().empty());
}

}  // namespace
