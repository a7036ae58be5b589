#pragma once
#include <cstdint>

#include "Engine/Core/CallbackList.h"
#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::Manager {

// The one money balance of the application. The balance and its change list
// are static (per application start, kept across scene loads); a scene's
// BalanceManager component loads the balance when it is created. Every change
// is saved at once (the save store commits it with the rest of the frame's
// saves), and the balance is saved again when a manager is disabled, when the
// application loses focus and when it quits.
//
// Arithmetic on the balance is done in 64 bits and saturates at the ends of
// the 32-bit range. A price of 2147483647 (shown as "MAX") is never
// affordable.
class BalanceManager : public Engine::Component {
public:
    static constexpr const char* BALANCE_SAVE_KEY = "Balance_Money";
    static constexpr int UNAFFORDABLE_PRICE = 2147483647;

    // Told after every SetBalance and AddToBalance with willAnimate (always
    // false in this game). A subscriber that throws ends that notification;
    // the failure is logged with the subscriber's owner and the change stands
    // (whoever changed the balance goes on with its next step).
    static Engine::CallbackList<bool>& OnBalanceChange();

    // The balance; 0 before the first load. May be negative.
    static int CurrentBalance();
    // Stores the balance without telling anyone and without saving it.
    static void SetCurrentBalance(int amount);

    // Stores and saves the amount and tells OnBalanceChange.
    static void SetBalance(int amount);
    // Adds the amount (negative amounts spend; no lower bound other than the
    // 32-bit range), saves the balance and tells OnBalanceChange.
    static void AddToBalance(std::int64_t amount);
    // True when the balance is at least the price (never for 2147483647).
    static bool CanAfford(std::int64_t price);

    // Loads the saved balance (0 when there is none, with the save store's
    // warning, or when it is unreadable) and tells OnBalanceChange.
    static void LoadBalance();
    // Writes the balance under BALANCE_SAVE_KEY (nothing without a running
    // application).
    static void SaveBalance();

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;
};

}  // namespace Vostrel::Scripts::Manager
