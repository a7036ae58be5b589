#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/UI/Buyer.h"
#include "Vostrel/Vostrel-Upgradables/Scripts/IncrementalValue.h"

namespace PhysicsMergeSystem {

// Keeps the saved number of purchases and sets the buy button's price from it.
class BuyMergableObjectCostData : public Engine::Component {
public:
    static constexpr const char* SAVE_KEY = "BuyObjectCostData";
    static constexpr int MAX_PRICE = 2147483646;

    // The price as a function of the purchase number.
    Vostrel_Upgradables::Scripts::IncrementalValue CostData;
    // The buy button whose price is set.
    Engine::Handle<Vostrel::Scripts::UI::Buyer> ObjBuyButton;

    // One purchase more (saturating at the top of the integer range): saved, price set again.
    void IncrementBuyCount();
    // CostData at the buy count, rounded half to even and clamped to
    // 0..MAX_PRICE (a value that is not a number counts as MAX_PRICE), handed
    // to ObjBuyButton.
    void SetButtonCost();
    // The saved count (unreadable or below 1 reads as 1), else 1.
    void LoadData();
    void SaveData();

    int BuyCount() const { return _buyCount; }
    int CurrentPrice() const;

protected:
    void OnCreate() override;

private:
    int _buyCount = 1;
};

}  // namespace PhysicsMergeSystem
