#pragma once
#include <cstdint>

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

    // One purchase more (saturating at the top of the integer range): saved,
    // price set again. The price the button charged for it is kept until the
    // end of the frame, so the purchase can be undone.
    void IncrementBuyCount();
    // Undoes the purchase counted in this frame, if any: the count goes back
    // (saved), the button's price with it, and the price paid returns to the
    // balance. True when a purchase was undone.
    bool UndoPurchase();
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
    // The purchase counted last: the price paid and the frame it was made in.
    bool _purchaseOpen = false;
    bool _countWasRaised = false;
    int _paidPrice = 0;
    std::int64_t _purchaseFrame = -1;
};

}  // namespace PhysicsMergeSystem
