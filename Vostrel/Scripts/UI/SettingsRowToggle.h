#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/UI/SettingsRow.h"
#include "Vostrel/Scripts/UI/VostrelToggle.h"

namespace Vostrel::Scripts::UI {

// An on/off setting held and shown by a toggle; a missing saved entry reads as on.
//
// Bad scene data: without a ToggleController the row logs the error
// "SettingsRowToggle has no ToggleController" and loads, saves and toggles
// nothing. A SaveKey the save store refuses (empty, "." or "..", a path
// separator or NUL) is refused there with its "Invalid save key" error: Load
// shows on and Save writes no file, so no saved file is touched.
class SettingsRowToggle : public SettingsRow {
public:
    Engine::Handle<VostrelToggle> ToggleController;

    // Reads the flag (default on) and passes it to the toggle's Set: no toggle list runs.
    void Load() override;
    // Writes the toggle's state.
    void Save() override;
    // Flips the toggle (its on or off list runs), then saves.
    void Toggle();

private:
    VostrelToggle* Controller();
};

}  // namespace Vostrel::Scripts::UI
