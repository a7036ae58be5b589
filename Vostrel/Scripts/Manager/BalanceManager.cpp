#include "Vostrel/Scripts/Manager/BalanceManager.h"

#include <memory>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Save/SaveStore.h"

namespace Vostrel::Scripts::Manager {
namespace {

struct BalanceState {
    int Balance = 0;
    // Behind a pointer: callback lists cannot be copied, and the state is
    // replaced wholesale at every application start.
    std::shared_ptr<Engine::CallbackList<bool>> OnChange;
};

BalanceState& State() { return Engine::AppStatic<BalanceState>(); }

void Notify() {
    // Keep the list alive for the whole invocation, whatever the handlers do.
    std::shared_ptr<Engine::CallbackList<bool>> list = State().OnChange;
    if (!list || list->Empty()) return;
    // A failing subscriber ends this notification and is logged here, so a
    // purchase, a reward or a refund that changed the balance goes on.
    Engine::GuardWrite(nullptr, [&list] { list->Invoke(false); });
}

}  // namespace

Engine::CallbackList<bool>& BalanceManager::OnBalanceChange() {
    BalanceState& state = State();
    if (!state.OnChange) state.OnChange = std::make_shared<Engine::CallbackList<bool>>();
    return *state.OnChange;
}

int BalanceManager::CurrentBalance() { return State().Balance; }

void BalanceManager::SetCurrentBalance(int amount) { State().Balance = amount; }

void BalanceManager::SetBalance(int amount) {
    State().Balance = amount;
    SaveBalance();
    Notify();
}

void BalanceManager::AddToBalance(std::int64_t amount) {
    BalanceState& state = State();
    // |amount| may be as large as 2^63; saturate it to a range where the sum cannot overflow.
    constexpr std::int64_t LIMIT = std::int64_t{1} << 40;
    const std::int64_t bounded = amount > LIMIT ? LIMIT : (amount < -LIMIT ? -LIMIT : amount);
    state.Balance = Engine::Math::SaturateToInt(static_cast<long long>(state.Balance) + bounded);
    SaveBalance();
    Notify();
}

bool BalanceManager::CanAfford(std::int64_t price) {
    if (price >= UNAFFORDABLE_PRICE) return false;
    return State().Balance >= price;
}

void BalanceManager::LoadBalance() {
    // Loading is no change to save.
    State().Balance = Engine::Saves().LoadInt(BALANCE_SAVE_KEY, 0);
    Notify();
}

void BalanceManager::SaveBalance() {
    // The balance is saved with the change that made it (in the same frame's
    // group as the purchase's part and buy count, or a race's level), not only
    // when the scene closes. Without a running application there is no store.
    if (Engine::Application::HasCurrent()) Engine::Saves().SaveInt(BALANCE_SAVE_KEY, State().Balance);
}

void BalanceManager::OnCreate() { LoadBalance(); }

void BalanceManager::OnDisable() { SaveBalance(); }

void BalanceManager::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) SaveBalance();
}

void BalanceManager::OnApplicationQuit() { SaveBalance(); }

}  // namespace Vostrel::Scripts::Manager
