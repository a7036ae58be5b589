/*
 * Keeps a price and runs one of the two affordability lists on each refresh, depending on whether
 * BalanceManager can pay it. While enabled it listens to balance changes, so its own purchases as
 * well as changes made elsewhere lead back to RefreshState.
 */
#include "Vostrel/Scripts/UI/Buyer.h"

#include <cstdint>

#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"

namespace Vostrel::Scripts::UI {

using Manager::BalanceManager;

void Buyer::SetCost(int cost) {
    _cost = cost;
    if (Engine::TextBlock* text = CostText.Get()) {
        text->SetText(cost == MAX_COST ? std::string(MAX_TEXT) : Utilities::MoneyFormat::DefaultWithoutIcon(cost));
    }
    RefreshState();
}

void Buyer::AttemptToBuy() {
    if (!BalanceManager::CanAfford(_cost)) return;
    // Widened before the minus, since negating the lowest int would overflow.
    BalanceManager::AddToBalance(-static_cast<std::int64_t>(_cost));
    OnBuySuccess.Invoke();
}

void Buyer::OnEnable() {
    // The flag keeps a repeated enable from subscribing twice.
    if (!_subscribed) {
        BalanceManager::OnBalanceChange().Add(this, &Buyer::OnBalanceChanged);
        _subscribed = true;
    }
    RefreshState();
}

void Buyer::OnDisable() {
    if (_subscribed) {
        BalanceManager::OnBalanceChange().Remove(this, &Buyer::OnBalanceChanged);
        _subscribed = false;
    }
}

void Buyer::OnFirstFrame() {
    if (HasFixedCost) SetCost(FixedCost);
    RefreshState();
}

void Buyer::RefreshState() {
    if (BalanceManager::CanAfford(_cost)) {
        OnCanAfford.Invoke();
    } else {
        OnCannotAfford.Invoke();
    }
}

void Buyer::OnBalanceChanged(bool /*willAnimate*/) { RefreshState(); }

}  // namespace Vostrel::Scripts::UI
