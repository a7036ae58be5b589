#include "Scripts/PhysicsMergeSystem/BuyMergableObjectCostData.h"

#include <climits>
#include <cmath>

#include "Engine/Core/Application.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Save/SaveStore.h"

namespace PhysicsMergeSystem {

void BuyMergableObjectCostData::OnCreate() {
    LoadData();
    SetButtonCost();
}

void BuyMergableObjectCostData::IncrementBuyCount() {
    if (_buyCount < INT_MAX) ++_buyCount;
    SaveData();
    SetButtonCost();
}

int BuyMergableObjectCostData::CurrentPrice() const {
    const double value = static_cast<double>(CostData.GetValueOnLevel(_buyCount));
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
