/*
 * Keeps the paid flag in the save store; Load and Save share PaidSaveKey, so one reads what the
 * other wrote.
 */
#include "Vostrel/Scripts/RewardSystem/RewardItemNonConsumable.h"

#include "Engine/Core/Application.h"
#include "Engine/Save/SaveStore.h"

namespace Vostrel::Scripts::RewardSystem {

void RewardItemNonConsumable::Load() { _isPaidBefore = Engine::Saves().LoadBool(PaidSaveKey(), false); }

void RewardItemNonConsumable::Save() { Engine::Saves().SaveBool(PaidSaveKey(), _isPaidBefore); }

}  // namespace Vostrel::Scripts::RewardSystem
