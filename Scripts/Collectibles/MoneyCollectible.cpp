/*
 * Pays Profit into the balance through the hook CollectibleCore provides for a collection.
 */
#include "Scripts/Collectibles/MoneyCollectible.h"

#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace Collectibles {

void MoneyCollectible::AfterCollected() { Vostrel::Scripts::Manager::BalanceManager::AddToBalance(Profit); }

}  // namespace Collectibles
