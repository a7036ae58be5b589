#pragma once
#include "Engine/Core/Asset.h"
#include "Vostrel/Scripts/RewardSystem/IPayableConsumable.h"

namespace Vostrel::Scripts::RewardSystem {

// Base of the repeatable reward assets: a fixed amount, or a random one
// between MinAmount and MaxAmount (both included) when RandomAmount is set.
class RewardItemConsumable : public Engine::Asset, public IPayableConsumable {
public:
    bool RandomAmount = false;
    int MinAmount = 0;
    int MaxAmount = 0;
    int Amount = 0;

    // Amount, also when the payment is random.
    int GetAmount() override { return Amount; }
    void Pay() override = 0;

protected:
    RewardItemConsumable() = default;
};

}  // namespace Vostrel::Scripts::RewardSystem
