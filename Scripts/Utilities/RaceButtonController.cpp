/*
 * Works out whether the race button can be pressed, afresh at each call of CheckButtonActivation,
 * so no earlier answer can go stale. OnEnable hooks that check to the slots and, with a buy
 * button, to the balance, the table and the tutorial flag; OnDisable unhooks the same sources. The
 * check first asks whether the car is complete and looks at money and table only if it is not.
 */
#include "Scripts/Utilities/RaceButtonController.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/Manager/BalanceManager.h"

namespace Utilities {

using PhysicsMergeSystem::StatHolder;
using Vostrel::Scripts::Manager::BalanceManager;

void RaceButtonController::OnEnable() {
    for (const auto& h : Holders) {
        if (StatHolder* slot = h.Get()) {
            slot->OnObjectChanged.Add(this, &RaceButtonController::CheckButtonActivation);
        } else if (!_holderMissingLogged) {
            // One flag serves all entries and outlasts a disable, so two dead entries give a
            // single error.
            _holderMissingLogged = true;
            Engine::Log::Error(MISSING_HOLDER_ERROR, this);
        }
    }
    // Remembers the choice for OnDisable, which must unhook the garage sources even if BuyButton
    // has gone by then.
    _followsGarage = BuyButton.Get() != nullptr;
    if (!_followsGarage) return;
    BalanceManager::OnBalanceChange().Add(this, &RaceButtonController::OnBalanceChanged);
    if (auto* table = MergeAreaObjects.Get()) table->OnValueChanged.Add(this, &RaceButtonController::CheckButtonActivation);
    if (auto* tutorial = IsMergeTutorialActive.Get()) {
        tutorial->OnValueChanged.Add(this, &RaceButtonController::CheckButtonActivation);
    }
}

void RaceButtonController::OnDisable() {
    for (const auto& h : Holders) {
        if (StatHolder* slot = h.Get()) slot->OnObjectChanged.Remove(this, &RaceButtonController::CheckButtonActivation);
    }
    if (!_followsGarage) return;
    _followsGarage = false;
    BalanceManager::OnBalanceChange().Remove(this, &RaceButtonController::OnBalanceChanged);
    if (auto* table = MergeAreaObjects.Get()) {
        table->OnValueChanged.Remove(this, &RaceButtonController::CheckButtonActivation);
    }
    if (auto* tutorial = IsMergeTutorialActive.Get()) {
        tutorial->OnValueChanged.Remove(this, &RaceButtonController::CheckButtonActivation);
    }
}

void RaceButtonController::OnFirstFrame() { CheckButtonActivation(); }

void RaceButtonController::OnBalanceChanged(bool /*willAnimate*/) { CheckButtonActivation(); }

void RaceButtonController::CheckButtonActivation() {
    Vostrel::Scripts::UI::VostrelButton* button = Button.Get();
    if (!button) {
        if (!_buttonMissingLogged) {
            _buttonMissingLogged = true;
            Engine::Log::Error(NO_BUTTON_ERROR, this);
        }
        return;
    }
    button->SetInteractable(IsCarComplete() || IsCarStuck());
}

bool RaceButtonController::IsCarComplete() const {
    for (const auto& h : Holders) {
        const StatHolder* slot = h.Get();
        // Only a live slot without a part fails the car; a dead entry passes, as it could never be
        // filled.
        if (slot && !slot->CurrentObject()) return false;
    }
    return true;
}

bool RaceButtonController::CanAffordAPart() const {
    const Vostrel::Scripts::UI::Buyer* buyer = BuyButton.Get();
    // A buy button that is switched off sells nothing.
    return buyer && buyer->IsActiveAndEnabled() && BalanceManager::CanAfford(buyer->GetCost());
}

bool RaceButtonController::TableHolds(PhysicsMergeSystem::MergableObjectCategory category) const {
    const auto* table = MergeAreaObjects.Get();
    // A missing table or list counts as an empty table.
    if (!table || !table->Value()) return false;
    for (const auto& h : *table->Value()) {
        const PhysicsMergeSystem::MergableObject* part = h.Get();
        // Parts whose object is inactive in the hierarchy do not count, even while the list still
        // holds them.
        if (part && part->Object().ActiveInHierarchy() && part->GetCategory() == category) return true;
    }
    return false;
}

bool RaceButtonController::IsCarStuck() const {
    if (!BuyButton.Get()) return false;
    if (const auto* tutorial = IsMergeTutorialActive.Get(); tutorial && tutorial->Value()) return false;
    if (CanAffordAPart()) return false;
    for (const auto& h : Holders) {
        const StatHolder* slot = h.Get();
        // One unfillable slot is enough. With two empty slots and a part on the table for the
        // first only, the second returns true; with parts for both, the result is false and the
        // button waits until they are placed.
        if (slot && !slot->CurrentObject() && !TableHolds(slot->Category)) return true;
    }
    return false;
}

}  // namespace Utilities
