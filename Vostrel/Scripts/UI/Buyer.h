#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/UI/TextBlock.h"

namespace Vostrel::Scripts::UI {

// The component behind a buy button: holds a price, shows it, tells through
// OnCanAfford / OnCannotAfford whether the balance can pay it, and pays it.
//
// The affordability lists run on every refresh (no change test): when the
// buyer is enabled, on every SetCost, before its first frame and on every
// balance change while it is enabled. With HasFixedCost they run three times
// at scene start (enable, SetCost, first frame), else twice.
class Buyer : public Engine::Component {
public:
    static constexpr int MAX_COST = 2147483647;
    static constexpr const char* MAX_TEXT = "MAX";

    // Invoked after a successful purchase, once the balance is charged and
    // every balance subscriber (this buyer's lists too) has run.
    Engine::ResponseList OnBuySuccess;
    // Shows the price; keeps its own text until SetCost is first called.
    Engine::Handle<Engine::TextBlock> CostText;
    // Take FixedCost as the price before the first frame.
    bool HasFixedCost = false;
    int FixedCost = 500;
    Engine::ResponseList OnCanAfford;
    Engine::ResponseList OnCannotAfford;

    // Stores the price, shows "MAX" for 2147483647 (never affordable) or the
    // short money text, and refreshes.
    void SetCost(int cost);
    int GetCost() const { return _cost; }
    // Pays the price when the balance can, then invokes OnBuySuccess;
    // otherwise nothing happens.
    void AttemptToBuy();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void RefreshState();
    void OnBalanceChanged(bool willAnimate);

    int _cost = 0;
    bool _subscribed = false;
};

}  // namespace Vostrel::Scripts::UI
