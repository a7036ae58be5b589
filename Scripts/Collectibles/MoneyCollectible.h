#pragma once
#include "Vostrel/Scripts/Collectibles/CollectibleCore.h"

namespace Collectibles {

// A money pick-up: its collection adds Profit to the balance.
class MoneyCollectible : public Vostrel::Scripts::Collectibles::CollectibleCore {
public:
    int Profit = 1;

protected:
    void AfterCollected() override;
};

}  // namespace Collectibles
