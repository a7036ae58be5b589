/*
 * Works out one yes-or-no answer from all the slots each time it runs, keeping no running count,
 * so the number and order of slot notifications do not matter. Enabling only subscribes; the first
 * answer comes at the first frame, and later ones come through OnObjectChanged.
 */
#include "Scripts/Utilities/RaceButtonController.h"

#include "Engine/Core/Log.h"

namespace Utilities {

using PhysicsMergeSystem::StatHolder;

void RaceButtonController::OnEnable() {
    for (const auto& h : Holders) {
        if (StatHolder* slot = h.Get()) {
            slot->OnObjectChanged.Add(this, &RaceButtonController::CheckButtonActivation);
        } else if (!_holderMissingLogged) {
            _holderMissingLogged = true;
            Engine::Log::Error(MISSING_HOLDER_ERROR, this);
        }
    }
}

void RaceButtonController::OnDisable() {
    for (const auto& h : Holders) {
        if (StatHolder* slot = h.Get()) slot->OnObjectChanged.Remove(this, &RaceButtonController::CheckButtonActivation);
    }
}

void RaceButtonController::OnFirstFrame() { CheckButtonActivation(); }

void RaceButtonController::CheckButtonActivation() {
    Vostrel::Scripts::UI::VostrelButton* button = Button.Get();
    if (!button) {
        if (!_buttonMissingLogged) {
            _buttonMissingLogged = true;
            Engine::Log::Error(NO_BUTTON_ERROR, this);
        }
        return;
    }
    bool complete = true;
    // An entry that is gone does not hold the button back: one filled slot beside one gone entry
    // still leaves complete true.
    for (const auto& h : Holders) {
        const StatHolder* slot = h.Get();
        if (slot && !slot->CurrentObject()) complete = false;
    }
    button->SetInteractable(complete);
}

}  // namespace Utilities
