/*
 * Exercises rewards that pay into BalanceManager's static balance: a money reward with a fixed or
 * drawn amount, and a one-time gift that remembers being paid. Tests bring the balance to a known
 * value, call Pay() and read the sum. The gift's flag is read by Load() and written by Save(), and
 * an application restart between the two shows that it survives on disk, while the balance starts
 * again from 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "Support/AppFixture.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/RewardSystem/MoneyReward.h"
#include "Vostrel/Scripts/RewardSystem/RewardItemNonConsumable.h"

using Engine::LogLevel;
using Vostrel::Scripts::Manager::BalanceManager;
using Vostrel::Scripts::RewardSystem::IPayableConsumable;
using Vostrel::Scripts::RewardSystem::MoneyReward;
using Vostrel::Scripts::RewardSystem::RewardItemNonConsumable;

namespace {

// A one-time reward that pays 1000 the first time.
class WelcomeGift : public RewardItemNonConsumable {
public:
    // Public, so that a test can swap in a key the store refuses. The stored name is this text
    // followed by "_isPaid".
    std::string Key = "WelcomeGift";
    void Pay() override {
        // Looks at the flag in memory, so Load() has to come first for a payment from an earlier
        // run to count.
        if (IsPaidBefore()) return;
        BalanceManager::AddToBalance(1000);
        // Set before Save(), which would otherwise store the flag as still unpaid.
        SetIsPaidBefore(true);
        Save();
    }

protected:
    std::string SaveKey() const override { return Key; }
};

class RewardTest : public TestSupport::AppFixture {};

TEST_F(RewardTest, FixedMoneyRewardPaysItsAmount) {
    auto* reward = MakeAsset<MoneyReward>("Coins");
    reward->Amount = 250;
    // The bounds lie far from 250, so an accidental draw would show in the sum.
    reward->MinAmount = 1;
    reward->MaxAmount = 2;
    IPayableConsumable& payable = *reward;
    BalanceManager::SetBalance(10);
    payable.Pay();
    payable.Pay();
    // 10 + 2 * 250: this kind of reward pays on every call.
    EXPECT_EQ(BalanceManager::CurrentBalance(), 510);
    EXPECT_EQ(payable.GetAmount(), 250);
}

TEST_F(RewardTest, RandomMoneyRewardDrawsBetweenItsBoundsBothIncluded) {
    auto* reward = MakeAsset<MoneyReward>("Coins");
    reward->RandomAmount = true;
    reward->Amount = 7;
    struct Case {
        int Min;
        int Max;
    };
    // Equal bounds, ordinary bounds, bounds the wrong way round, the whole range.
    for (const Case c : {Case{40, 40}, Case{1, 3}, Case{3, 1}, Case{INT_MIN, INT_MAX}, Case{INT_MAX - 1, INT_MAX}}) {
        reward->MinAmount = c.Min;
        reward->MaxAmount = c.Max;
        // Held as long long because high - low for the whole int range is 4294967295, which
        // overflows an int.
        const long long low = c.Min < c.Max ? c.Min : c.Max;
        const long long high = c.Min < c.Max ? c.Max : c.Min;
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) {
            const int drawn = reward->DrawAmount();
            EXPECT_GE(drawn, low);
            EXPECT_LE(drawn, high);
            seen.insert(drawn);
        }
        // Only ranges of up to three values can be checked for completeness. With even draws, the
        // chance that 200 of them miss one of three values is negligible, and a full count proves
        // that both bounds can be drawn.
        if (high - low <= 2) {
            EXPECT_EQ(static_cast<long long>(seen.size()), high - low + 1) << c.Min << ".." << c.Max;
        }
        EXPECT_EQ(reward->GetAmount(), 7);  // the fixed amount is reported either way
    }

    // Equal bounds make the draw certain, so two payments have to give exactly 80.
    reward->MinAmount = 40;
    reward->MaxAmount = 40;
    BalanceManager::SetBalance(0);
    reward->Pay();
    reward->Pay();
    EXPECT_EQ(BalanceManager::CurrentBalance(), 80);
}

TEST_F(RewardTest, OneTimeRewardRemembersItWasPaid) {
    auto* gift = MakeAsset<WelcomeGift>("Gift");
    gift->Load();
    EXPECT_FALSE(gift->IsPaidBefore());
    EXPECT_TRUE(Logs().Has(LogLevel::Info, "Save key not found: WelcomeGift_isPaid"));
    gift->Pay();
    gift->Pay();
    // The second Pay() finds the flag set and adds nothing.
    EXPECT_EQ(BalanceManager::CurrentBalance(), 1000);

    RestartApp();
    auto* again = MakeAsset<WelcomeGift>("Gift");
    again->Load();
    EXPECT_TRUE(again->IsPaidBefore());
    again->Pay();
    // The restart reset the balance to 0, so a repeated payment would show as 1000.
    EXPECT_EQ(BalanceManager::CurrentBalance(), 0);
}

TEST_F(RewardTest, CorruptPaidFlagReadsFalse) {
    std::filesystem::create_directories(DataFolder());
    // The number 1 is valid JSON, yet it does not stand for true: only a real boolean is accepted.
    std::ofstream(DataFolder() / "WelcomeGift_isPaid", std::ios::binary) << "\xEF\xBB\xBF" "1";
    auto* gift = MakeAsset<WelcomeGift>("Gift");
    gift->Load();
    EXPECT_FALSE(gift->IsPaidBefore());
    EXPECT_TRUE(Logs().Has(LogLevel::Warning, "Save data unreadable: WelcomeGift_isPaid: not true or false"));
}

TEST_F(RewardTest, InvalidSaveKeyIsRefusedByTheStore) {
    auto* gift = MakeAsset<WelcomeGift>("Gift");
    // The slash would make the key point into a folder "a"; the last check confirms that no such
    // folder appears, even after Pay() has tried to save.
    gift->Key = "a/b";
    gift->Load();
    EXPECT_FALSE(gift->IsPaidBefore());
    gift->Pay();
    EXPECT_TRUE(Logs().Has(LogLevel::Error, "Invalid save key: a/b_isPaid"));
    EXPECT_FALSE(std::filesystem::exists(DataFolder() / "a"));
}

}  // namespace
