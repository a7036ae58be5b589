/*
 * Pays out each throw, the balance first, so a missing race counter costs only the race total and
 * logs an error.
 */
#include "Scripts/ResourceGiver/MoneyResource.h"

#include "Engine/Core/Log.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace ResourceGiver {

void MoneyResource::OnSpawn() {
    Vostrel::Scripts::Manager::BalanceManager::AddToBalance(ResourceWorthMultiplier);
    if (auto* earned = CurrentBalanceInTheRace.Get()) {
        earned->MathAdd(ResourceWorthMultiplier);
    } else {
        Engine::Log::Error(NO_RACE_BALANCE_ERROR, this);
    }
}

}  // namespace ResourceGiver
