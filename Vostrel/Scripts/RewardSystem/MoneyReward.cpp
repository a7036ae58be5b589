/*
 * Picks a fixed or random amount and adds it to the balance; each random payment draws anew.
 */
#include "Vostrel/Scripts/RewardSystem/MoneyReward.h"

#include <cstdint>
#include <random>

#include "Engine/Core/Random.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace Vostrel::Scripts::RewardSystem {

int MoneyReward::DrawAmount() const {
    if (!RandomAmount) return Amount;
    // The distribution requires low <= high, so bounds of 50 and 10 are drawn from as 10 to 50.
    const std::int64_t low = MinAmount < MaxAmount ? MinAmount : MaxAmount;
    const std::int64_t high = MinAmount < MaxAmount ? MaxAmount : MinAmount;
    // Same draw as Engine::Random::Range(low, high + 1), without forming high + 1 in 32 bits.
    std::uniform_int_distribution<std::int64_t> dist(low, high);
    // The draw lies between two int bounds, so narrowing loses nothing.
    return static_cast<int>(dist(Engine::Random::Current().Engine));
}

void MoneyReward::Pay() { Manager::BalanceManager::AddToBalance(DrawAmount()); }

}  // namespace Vostrel::Scripts::RewardSystem
