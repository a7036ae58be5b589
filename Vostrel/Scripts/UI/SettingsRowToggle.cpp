/*
 * Connects a toggle to a saved flag, reading the state from the toggle whenever it saves, so the
 * row keeps no copy.
 */
#include "Vostrel/Scripts/UI/SettingsRowToggle.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Save/SaveStore.h"

namespace Vostrel::Scripts::UI {

VostrelToggle* SettingsRowToggle::Controller() {
    VostrelToggle* t = ToggleController.Get();
    if (!t) Engine::Log::Error("SettingsRowToggle has no ToggleController", this);
    return t;
}

void SettingsRowToggle::Load() {
    if (VostrelToggle* t = Controller()) t->Set(Engine::Saves().LoadBool(SaveKey, true));
}

void SettingsRowToggle::Save() {
    if (VostrelToggle* t = Controller()) Engine::Saves().SaveBool(SaveKey, t->IsOn());
}

void SettingsRowToggle::Toggle() {
    VostrelToggle* t = Controller();
    if (!t) return;
    t->Toggle();
    // Must follow the flip: Save reads the toggle's state at that moment and would otherwise store
    // the old one.
    Save();
}

}  // namespace Vostrel::Scripts::UI
