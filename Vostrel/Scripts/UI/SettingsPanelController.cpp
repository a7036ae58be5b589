/*
 * Gathers the settings rows once at creation and later loads them through the stored handles, so a
 * row added afterwards is not included.
 */
#include "Vostrel/Scripts/UI/SettingsPanelController.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

namespace Vostrel::Scripts::UI {

void SettingsPanelController::OnCreate() {
    _rows.clear();
    for (SettingsRow* row : Object().GetComponentsInChildren<SettingsRow>(true)) _rows.emplace_back(row);
}

void SettingsPanelController::OnFirstFrame() { LoadAll(); }

void SettingsPanelController::LoadAll() {
    for (const auto& h : _rows) {
        SettingsRow* row = h.Get();
        // A row destroyed since creation resolves to null and is passed over.
        if (!row) continue;
        // Each row gets a guard call of its own instead of one around the loop.
        Engine::Application::Guard(row, [row] { row->Load(); });
    }
}

void SettingsPanelController::SetPanelActive(bool value) {
    Engine::SceneObject* panel = Panel.Get();
    if (!panel) {
        Engine::Log::Error("SettingsPanelController has no Panel", this);
        return;
    }
    panel->SetActive(value);
}

}  // namespace Vostrel::Scripts::UI
