/*
 * Mirrors the balance into a text block through a cached amount. Enabling rewrites the text
 * unconditionally. The balance event and the first frame go through FollowBalance instead, which
 * writes only on a difference.
 */
#include "Vostrel/Scripts/UI/MoneyText.h"

#include "Vostrel/Scripts/Manager/BalanceManager.h"
#include "Vostrel/Scripts/Utilities/MoneyFormat.h"

namespace Vostrel::Scripts::UI {

using Manager::BalanceManager;

void MoneyText::OnCreate() {
    BalanceManager::OnBalanceChange().Add(this, &MoneyText::OnBalanceChanged);
    _subscribed = true;
}

void MoneyText::OnDestroyed() {
    if (_subscribed) {
        BalanceManager::OnBalanceChange().Remove(this, &MoneyText::OnBalanceChanged);
        _subscribed = false;
    }
}

void MoneyText::OnEnable() {
    _visualValue = BalanceManager::CurrentBalance();
    WriteText();
}

void MoneyText::OnFirstFrame() { FollowBalance(); }

void MoneyText::OnBalanceChanged(bool /*willAnimate*/) { FollowBalance(); }

void MoneyText::FollowBalance() {
    const int balance = BalanceManager::CurrentBalance();
    // With 50 cached and a balance of 50 nothing is written; at 70 the cache is updated first,
    // because WriteText formats the cached amount.
    if (balance == _visualValue) return;
    _visualValue = balance;
    WriteText();
}

void MoneyText::WriteText() {
    if (Engine::TextBlock* text = Text.Get()) text->SetText(Utilities::MoneyFormat::DefaultWithoutIcon(_visualValue));
}

}  // namespace Vostrel::Scripts::UI
