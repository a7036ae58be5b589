/*
 * Turns a saved purchase count into the buy button's price and can take back a purchase within its
 * own frame. A changed count is saved and then pushed to the button as a new price.
 * IncrementBuyCount records the charged price, the frame and whether the count rose, which
 * UndoPurchase needs to reverse it.
 */
#include "Scripts/PhysicsMergeSystem/BuyMergableObjectCostData.h"

#include <climits>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Core/Time.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Save/SaveStore.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace PhysicsMergeSystem {

void BuyMergableObjectCostData::OnCreate() {
    LoadData();
    SetButtonCost();
}

void BuyMergableObjectCostData::IncrementBuyCount() {
    // The button still shows what it has just charged.
    const auto* button = ObjBuyButton.Get();
    _paidPrice = button ? button->GetCost() : CurrentPrice();
    _purchaseOpen = true;
    _purchaseFrame = Engine::Time::FrameCount();
    // At INT_MAX the count stays put, and the flag keeps an undo from lowering it.
    _countWasRaised = _buyCount < INT_MAX;
    if (_countWasRaised) ++_buyCount;
    SaveData();
    SetButtonCost();
}

bool BuyMergableObjectCostData::UndoPurchase() {
    if (!_purchaseOpen || _purchaseFrame != Engine::Time::FrameCount()) return false;
    // Closing the purchase first makes a second undo in the same frame return false, so the price
    // is refunded once.
    _purchaseOpen = false;
    if (_countWasRaised && _buyCount > 1) --_buyCount;
    SaveData();
    SetButtonCost();
    Vostrel::Scripts::Manager::BalanceManager::AddToBalance(_paidPrice);
    return true;
}

int BuyMergableObjectCostData::CurrentPrice() const {
    const double value = static_cast<double>(CostData.GetValueOnLevel(_buyCount));
    // Comparisons with NaN are false, so it would slip past both clamps below.
    if (std::isnan(value)) return MAX_PRICE;
    const double rounded = Engine::Math::RoundHalfEven(value);
    if (rounded <= 0.0) return 0;
    if (rounded >= static_cast<double>(MAX_PRICE)) return MAX_PRICE;
    return Engine::Math::RoundToInt(rounded);
}

void BuyMergableObjectCostData::SetButtonCost() {
    if (auto* button = ObjBuyButton.Get()) button->SetCost(CurrentPrice());
}

void BuyMergableObjectCostData::LoadData() {
    Engine::SaveStore& saves = Engine::Saves();
    _buyCount = saves.HasKey(SAVE_KEY) ? saves.LoadInt(SAVE_KEY, 1) : 1;
    if (_buyCount < 1) _buyCount = 1;
}

void BuyMergableObjectCostData::SaveData() { Engine::Saves().SaveInt(SAVE_KEY, _buyCount); }

}  // namespace PhysicsMergeSystem
