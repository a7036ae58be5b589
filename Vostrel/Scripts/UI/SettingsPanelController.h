#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/UI/SettingsRow.h"

namespace Vostrel::Scripts::UI {

// The settings panel: shows and hides Panel, and loads every row found below
// it at creation (inactive ones included, in hierarchy order) before its
// first frame. Rows save themselves when toggled; the panel saves nothing.
class SettingsPanelController : public Engine::Component {
public:
    Engine::Handle<Engine::SceneObject> Panel;

    // Activates or deactivates Panel (without one: the error
    // "SettingsPanelController has no Panel").
    void SetPanelActive(bool value);
    // Loads every collected row, in the collected order.
    void LoadAll();
    const std::vector<Engine::Handle<SettingsRow>>& Rows() const { return _rows; }

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    std::vector<Engine::Handle<SettingsRow>> _rows;
};

}  // namespace Vostrel::Scripts::UI
