/*
 * Runs a Buyer against the balance in BalanceManager and records when its affordability and
 * success lists run. LoadShop builds the scene and makes each list append its name and the balance
 * of that moment to Trace, so comparing Trace checks order as well as count. Apart from the
 * start-up test, the tests let the first frame pass and then clear Trace, because the refreshes at
 * scene start would otherwise mix with those under test. The balance is static and not part of the
 * scene.
 */
#include "Vostrel/Scripts/UI/Buyer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/UI/TextBlock.h"
#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/UI/MoneyText.h"

using Engine::Scene;
using Engine::TextBlock;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::UI::Buyer;
using Vostrel::Scripts::UI::MoneyText;

namespace {

class BuyerTest : public TestSupport::AppFixture {
protected:
    // Entries look like "can@100": the list's name, then the balance read while the list was
    // running.
    std::vector<std::string> Trace;
    Buyer* TheBuyer = nullptr;
    TextBlock* CostLabel = nullptr;
    TextBlock* MoneyLabel = nullptr;

    // A buy button with a price label and a money text; every list records into Trace.
    void LoadShop(bool hasFixedCost, int fixedCost = 500) {
        LoadScene([&](Scene& s) {
            auto* money = s.CreateObject("Money");
            MoneyLabel = money->AddComponent<TextBlock>("scene money");
            money->AddComponent<MoneyText>()->Text = MoneyLabel;

            auto* button = s.CreateObject("BuyButton");
            // The placeholder text shows whether the Buyer has written a price: it must survive
            // when there is no fixed cost.
            CostLabel = button->AddComponent<TextBlock>("scene price");
            TheBuyer = button->AddComponent<Buyer>();
            TheBuyer->CostText = CostLabel;
            TheBuyer->HasFixedCost = hasFixedCost;
            TheBuyer->FixedCost = fixedCost;
            TheBuyer->OnCanAfford.AddStatic([this] { Trace.push_back("can@" + Balance()); });
            TheBuyer->OnCannotAfford.AddStatic([this] { Trace.push_back("cannot@" + Balance()); });
            // The money label is read inside the callback, so the entry shows whether the label
            // was already up to date when success was reported.
            TheBuyer->OnBuySuccess.AddStatic(
                [this] { Trace.push_back("success@" + Balance() + " money=" + MoneyLabel->Text()); });
        });
    }

    static std::string Balance() { return std::to_string(BalanceManager::CurrentBalance()); }
};

TEST_F(BuyerTest, AffordabilityListsRunTwiceAtSceneStartOrThreeTimesWithAFixedCost) {
    struct Case {
        bool HasFixedCost;
        std::vector<std::string> Expected;
        const char* CostText;
    };
    const std::vector<Case> cases = {
        // enable, first frame
        {false, {"can@0", "can@0"}, "scene price"},
        // enable (price 0), SetCost(500), first frame
        {true, {"can@0", "cannot@0", "cannot@0"}, "500"},
    };
    for (const Case& c : cases) {
        // Each case needs its own scene start from balance 0. Trace belongs to the fixture and
        // outlives the restart, so it is cleared separately.
        RestartApp();
        Trace.clear();
        LoadShop(c.HasFixedCost);
        // Two frames more than the last expected refresh needs, so a refresh repeated on every
        // frame would show up in Trace.
        RunFrames(3);
        EXPECT_EQ(Trace, c.Expected) << "fixed cost " << c.HasFixedCost;
        EXPECT_EQ(CostLabel->Text(), c.CostText);
        EXPECT_EQ(TheBuyer->GetCost(), c.HasFixedCost ? 500 : 0);
    }
}

TEST_F(BuyerTest, EveryBalanceChangeRefreshesAnEnabledBuyerOnly) {
    LoadShop(false);
    RunFrames(1);
    TheBuyer->SetCost(100);
    Trace.clear();
    // Balance and price are both 100, which fixes that an exact match is affordable.
    BalanceManager::SetBalance(100);
    BalanceManager::AddToBalance(0);  // no change test: the lists run again
    EXPECT_EQ(Trace, (std::vector<std::string>{"can@100", "can@100"}));

    Trace.clear();
    TheBuyer->SetEnabled(false);
    BalanceManager::SetBalance(5);
    EXPECT_TRUE(Trace.empty());
    TheBuyer->SetEnabled(true);
    // The change to 5 was missed while disabled. Enabling refreshes at once, without a frame, and
    // compares 5 with the price of 100.
    EXPECT_EQ(Trace, (std::vector<std::string>{"cannot@5"}));
}

TEST_F(BuyerTest, PurchaseSpendingEverythingReportsCannotAffordBeforeSuccessWithTextsUpdated) {
    LoadShop(true, 500);
    RunFrames(1);
    BalanceManager::SetBalance(500);
    EXPECT_EQ(MoneyLabel->Text(), "500");
    Trace.clear();

    TheBuyer->AttemptToBuy();
    // Paying 500 from 500 leaves 0, and that balance change refreshes the lists before success is
    // reported. Since 0 no longer covers the price, the refresh says "cannot".
    EXPECT_EQ(Trace, (std::vector<std::string>{"cannot@0", "success@0 money=0"}));
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
    EXPECT_EQ(CostLabel->Text(), "500");
}

TEST_F(BuyerTest, UnaffordablePurchaseChangesNothing) {
    LoadShop(true, 500);
    RunFrames(1);
    BalanceManager::SetBalance(499);
    Trace.clear();
    TheBuyer->AttemptToBuy();
    // A refused purchase runs no list at all, not even OnCannotAfford.
    EXPECT_TRUE(Trace.empty());
    EXPECT_EQ(BalanceManager::CurrentBalance(), 499);
}

TEST_F(BuyerTest, PricesAtTheEdges) {
    LoadShop(false);
    RunFrames(1);
    struct Case {
        int Balance;
        int Cost;
        bool Buys;
        int BalanceAfter;
        const char* CostText;
    };
    // The balance afterwards is balance minus price: 10 - (-40) = 50, and INT_MAX - (INT_MAX - 1)
    // = 1. For INT_MIN the exact result would be 2147483648, one more than an int holds, so it
    // stops at INT_MAX.
    const std::vector<Case> cases = {
        {0, 0, true, 0, "0"},                        // a price of 0 is affordable at 0
        {-1, 0, false, -1, "0"},                     // ... but not with a negative balance
        {10, -40, true, 50, "-40"},                  // a negative price adds money
        {INT_MAX, INT_MAX, false, INT_MAX, "MAX"},   // "MAX" is never affordable
        {INT_MAX, INT_MAX - 1, true, 1, "2.1B"},
        {0, INT_MIN, true, INT_MAX, "-2147483648"},  // paying -INT_MIN saturates
        {12345, 12345, true, 0, "12.3K"},
    };
    for (const Case& c : cases) {
        BalanceManager::SetBalance(c.Balance);
        TheBuyer->SetCost(c.Cost);
        // Setting the balance and the price both refresh the lists, so Trace is cleared only after
        // them.
        Trace.clear();
        TheBuyer->AttemptToBuy();
        // Success is looked for in the last entry because the refresh caused by the payment comes
        // before it. The empty check must come first, as back() needs an element; rfind with
        // position 0 tests for a prefix.
        const bool bought = !Trace.empty() && Trace.back().rfind("success", 0) == 0;
        EXPECT_EQ(bought, c.Buys) << c.Balance << " buying at " << c.Cost;
        EXPECT_EQ(BalanceManager::CurrentBalance(), c.BalanceAfter) << c.Balance << " buying at " << c.Cost;
        EXPECT_EQ(CostLabel->Text(), c.CostText);
    }
}

TEST_F(BuyerTest, BuyerWithoutCostTextStillRefreshes) {
    LoadShop(false);
    // Cleared before the first frame, so the refresh there and the one in SetCost both run without
    // a label.
    TheBuyer->CostText = nullptr;
    RunFrames(1);
    Trace.clear();
    TheBuyer->SetCost(10);
    EXPECT_EQ(Trace, (std::vector<std::string>{"cannot@0"}));
    EXPECT_EQ(CostLabel->Text(), "scene price");
}

}  // namespace
