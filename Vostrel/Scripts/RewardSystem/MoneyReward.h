#pragma once
#include "Vostrel/Scripts/RewardSystem/RewardItemConsumable.h"

namespace Vostrel::Scripts::RewardSystem {

// Pays money into the balance.
class MoneyReward : public RewardItemConsumable {
public:
    // With RandomAmount: a random integer between the two bounds, both
    // included (the bounds are taken in order, whichever is larger); else
    // Amount. Added with BalanceManager::AddToBalance.
    void Pay() override;
    // The amount a payment adds now, drawing from the application's random
    // source when the amount is random.
    int DrawAmount() const;
};

}  // namespace Vostrel::Scripts::RewardSystem
