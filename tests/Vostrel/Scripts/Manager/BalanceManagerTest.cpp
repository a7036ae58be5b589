/*
 * Exercises a balance kept in static state and the text file it is loaded from and saved to. Tests
 * that involve the disk first load a scene holding a manager component, whose arrival reads the
 * file; the tests of notification, arithmetic and prices call the static functions without one.
 * SetBalance and AddToBalance notify subscribers, while SetCurrentBalance changes only the number,
 * so tests use it to plant a value that a later load, focus loss, scene change or quit has to deal
 * with. File contents are compared byte for byte, bypassing the save store.
 */
#include "Vostrel/Scripts/Manager/BalanceManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Save/SaveStore.h"
#include "Support/AppFixture.h"
#include "Support/ThrowingSubscriber.h"
#include "Vostrel/Scripts/UI/Buyer.h"

using Engine::LogLevel;
using Engine::Scene;
using Vostrel::Scripts::Manager::BalanceManager;

namespace {

class BalanceManagerTest : public TestSupport::AppFixture {
protected:
    // The save key doubles as the file name, with no extension, directly inside DataFolder().
    static constexpr const char* KEY = "Balance_Money";

    // Registers scene 0 with a manager and scene 1 without, and loads scene 0.
    BalanceManager* LoadManagerScene() {
        // Has to be registered before a test calls LoadSceneNow(1). As this scene holds no
        // manager, switching to it disables the one in scene 0 without another one reading the
        // file again.
        App().RegisterScene(1, "Empty", [](Scene& s) { s.CreateObject("Nothing"); });
        Scene& scene = LoadScene([](Scene& s) { s.CreateObject("Balance")->AddComponent<BalanceManager>(); });
        return scene.FindObject("Balance")->GetComponent<BalanceManager>();
    }

    std::string SavedText() const {
        // Binary mode keeps the byte order mark and the digits as they are on disk. A file that
        // cannot be opened yields an empty string, so "" means missing as well as empty.
        std::ifstream in(DataFolder() / KEY, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void WriteRaw(const std::string& content) const {
        // An output stream creates no folders; without this the write would fail silently and the
        // test would run with no file.
        std::filesystem::create_directories(DataFolder());
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before a manager loads it.
        std::ofstream(DataFolder() / KEY, std::ios::binary) << content;
    }
};

TEST_F(BalanceManagerTest, MissingFileReadsZeroAndSavesNothing) {
    // A value other than 0, so that the 0 below proves the load replaced it.
    BalanceManager::SetCurrentBalance(77);
    int notified = 0;
    // Added before the scene loads, or the notification sent by the load would be missed.
    BalanceManager::OnBalanceChange().Add([&](bool) { ++notified; });
    LoadManagerScene();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
    EXPECT_EQ(notified, 1);
    // A fresh folder has no balance yet: no fault, so no warning.
    EXPECT_TRUE(Logs().Has(LogLevel::Info, "Save key not found: Balance_Money"));
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / KEY));
}

TEST_F(BalanceManagerTest, BalanceRoundTripsThroughTheSaveStore) {
    LoadManagerScene();
    // Every change is saved as it is made, not only when the scene closes.
    BalanceManager::AddToBalance(1234);
    // The literal is split because a hex escape swallows every hex digit that follows: "\xBF1234"
    // would be read as one oversized escape.
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "1234");
    BalanceManager::AddToBalance(-34);
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "1200");
    BalanceManager::SetBalance(1250);
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "1250");
    // Differs from the 1250 on disk, so the file can show 1200 only if the scene change saves.
    BalanceManager::SetCurrentBalance(1200);  // a direct write: not saved

    App().LoadSceneNow(1);  // the manager is disabled with its scene and saves
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "1200");

    RestartApp();
    // Starting from 0 here means the 1200 below can only come from the file.
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);  // static state is per application start
    Logs().Clear();
    LoadManagerScene();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 1200);
    EXPECT_EQ(Logs().Count(LogLevel::Warning), 0);
}

TEST_F(BalanceManagerTest, NegativeBalanceRoundTrips) {
    // No split is needed here: the minus sign is not a hex digit and ends the escape.
    WriteRaw("\xEF\xBB\xBF-50");
    LoadManagerScene();
    EXPECT_EQ(BalanceManager::CurrentBalance(), -50);
    BalanceManager::AddToBalance(-25);
    App().LoadSceneNow(1);
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF-75");
}

TEST_F(BalanceManagerTest, CorruptFilesReadZero) {
    // Two kinds of fault: text that does not parse, the empty file among it, and valid JSON of the
    // wrong kind. 12.5 has a fraction, 99999999999 lies above 2147483647 and an object is no
    // number. The marked rows fail on their value, not as JSON, so the byte order mark itself is
    // accepted.
    const std::pair<std::string, std::string> rows[] = {{"abc", "not valid JSON"},
                                                        {"\xEF\xBB\xBF" "12.5", "not a 32-bit integer"},
                                                        {"\xEF\xBB\xBF" "99999999999", "not a 32-bit integer"},
                                                        {"", "not valid JSON"},
                                                        {"{\"a\":1}", "not a 32-bit integer"}};
    for (const auto& [content, reason] : rows) {
        BalanceManager::SetCurrentBalance(5);
        WriteRaw(content);
        Logs().Clear();
        LoadManagerScene();
        EXPECT_EQ(BalanceManager::CurrentBalance(), 0) << content;
        EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Save data unreadable: Balance_Money: " + reason)) << content;
        // The manager saves when it is disabled, so it has to leave before the next row plants its
        // file; otherwise its save could land on top of that content.
        App().LoadSceneNow(1);
    }
}

TEST_F(BalanceManagerTest, FocusLossAndQuitSaveTheBalance) {
    LoadManagerScene();
    // Direct writes are not saved, so only the focus loss and the quit save these.
    BalanceManager::SetCurrentBalance(300);
    App().SetFocus(true);
    // Neither the direct write nor gaining focus saves anything.
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / KEY));
    App().SetFocus(false);
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "300");

    BalanceManager::SetCurrentBalance(345);
    App().Quit();
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "345");
}

TEST_F(BalanceManagerTest, AChangeInAFrameReachesTheDiskAtTheFramesEnd) {
    struct Spender : Engine::Component {
        int Amount = 0;
        // Tells a component whose OnFrame never spent anything from one that read an empty string.
        std::string SeenOnDisk = "unset";
        // A local struct has no fixture object to call SavedText() on, so the test hands the call
        // in.
        std::function<std::string()> Read;
        void OnFrame() override {
            if (Amount == 0) return;
            BalanceManager::AddToBalance(Amount);
            // Makes the spending happen once, however many frames run.
            Amount = 0;
            SeenOnDisk = Read();  // the frame's saves are still collected
        }
    };
    LoadManagerScene();
    Spender* spender = App().ActiveScene()->CreateObject("Spender")->AddComponent<Spender>();
    // Has to be set before a frame runs with a non-zero Amount, since calling an empty
    // std::function throws.
    spender->Read = [this] { return SavedText(); };
    spender->Amount = 250;
    RunFrames(1);
    // Inside the frame the file does not exist yet, though the balance has changed; outside a
    // frame, as in the round trip test, the save is on disk when the call returns.
    EXPECT_EQ(spender->SeenOnDisk, "");
    EXPECT_EQ(SavedText(), "\xEF\xBB\xBF" "250");
}

TEST_F(BalanceManagerTest, ChangesNotifyWithoutAnimationAndDirectWritesDoNot) {
    std::vector<bool> flags;
    BalanceManager::OnBalanceChange().Add([&](bool willAnimate) { flags.push_back(willAnimate); });
    BalanceManager::SetBalance(10);
    BalanceManager::AddToBalance(5);
    BalanceManager::AddToBalance(0);
    BalanceManager::SetCurrentBalance(99);
    // Three flags for four calls: adding 0 still notifies, the direct write does not.
    EXPECT_EQ(flags, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(BalanceManager::CurrentBalance(), 99);
}

TEST_F(BalanceManagerTest, AFailingSubscriberIsLoggedAndTheChangeAndThePurchaseGoOn) {
    Vostrel::Scripts::UI::Buyer* buyer = nullptr;
    TestSupport::ThrowingSubscriber* thrower = nullptr;
    int bought = 0;
    LoadScene([&](Scene& s) {
        thrower = s.CreateObject("Thrower")->AddComponent<TestSupport::ThrowingSubscriber>();
        buyer = s.CreateObject("BuyButton")->AddComponent<Vostrel::Scripts::UI::Buyer>();
        buyer->OnBuySuccess.AddStatic([&] { ++bought; });
    });
    std::vector<int> seen;
    // Added ahead of the recording subscriber, so that the exception cuts the notification off
    // before that one is reached.
    BalanceManager::OnBalanceChange().Add(thrower, &TestSupport::ThrowingSubscriber::ThrowWithFlag);
    BalanceManager::OnBalanceChange().Add([&](bool) { seen.push_back(BalanceManager::CurrentBalance()); });

    BalanceManager::SetBalance(300);
    buyer->SetCost(120);
    buyer->AttemptToBuy();

    // 300 - 120: the purchase completes although its notification throws.
    EXPECT_EQ(BalanceManager::CurrentBalance(), 180);
    EXPECT_EQ(bought, 1);
    // The notification ends at the failing subscriber.
    EXPECT_TRUE(seen.empty());
    // Once for SetBalance(300) and once for the purchase; each throw gives one error entry
    // carrying the object's name as context.
    EXPECT_EQ(thrower->Calls, 2);
    ASSERT_EQ(Logs().Count(LogLevel::Error), 2);
    for (const Engine::LogEntry& e : Logs().Entries()) {
        if (e.Level != LogLevel::Error) continue;
        EXPECT_EQ(e.Text + " @ " + e.Context, "subscriber failed @ Thrower");
    }
}

TEST_F(BalanceManagerTest, ArithmeticSaturatesAtTheIntegerRange) {
    struct Case {
        int Start;
        // Wider than the balance, so that amounts outside the int range reach AddToBalance uncut.
        std::int64_t Add;
        int Expected;
    };
    // INT_MAX - 5 + 100 would pass the top by 95 and stops at INT_MAX. The 64-bit extremes catch
    // an amount cut to 32 bits before adding, which would turn them into 0 and -1, and a sum that
    // overflows 64 bits. In the last row the cast comes before the minus, because -INT_MIN does
    // not fit an int; adding 2147483648 to INT_MIN gives exactly 0.
    const std::vector<Case> cases = {
        {INT_MAX - 5, 100, INT_MAX},
        {INT_MIN + 1, -10, INT_MIN},
        {100, -250, -150},  // no lower bound other than the range
        {INT_MAX, INT_MAX, INT_MAX},
        {0, std::numeric_limits<std::int64_t>::min(), INT_MIN},
        {0, std::numeric_limits<std::int64_t>::max(), INT_MAX},
        {INT_MIN, -static_cast<std::int64_t>(INT_MIN), 0},
    };
    for (const Case& c : cases) {
        BalanceManager::SetBalance(c.Start);
        BalanceManager::AddToBalance(c.Add);
        EXPECT_EQ(BalanceManager::CurrentBalance(), c.Expected) << c.Start << " + " << c.Add;
    }
}

TEST_F(BalanceManagerTest, MaxPriceIsNeverAffordable) {
    BalanceManager::SetBalance(INT_MAX);
    // The balance equals the price, which is enough at 500 below; INT_MAX is the one price refused
    // even then.
    EXPECT_FALSE(BalanceManager::CanAfford(INT_MAX));
    EXPECT_TRUE(BalanceManager::CanAfford(INT_MAX - 1));
    BalanceManager::SetBalance(500);
    EXPECT_TRUE(BalanceManager::CanAfford(500));
    EXPECT_FALSE(BalanceManager::CanAfford(501));
    BalanceManager::SetBalance(-1);
    // A price of 0 gets no special treatment: -1 is less than 0, so even that is refused, while a
    // price of -1 is met.
    EXPECT_FALSE(BalanceManager::CanAfford(0));
    EXPECT_TRUE(BalanceManager::CanAfford(-1));
}

}  // namespace
