#pragma once
#include <string>

#include "Engine/Core/Component.h"

namespace Vostrel::Scripts::UI {

// One row of the settings panel: a player setting saved under its own key.
class SettingsRow : public Engine::Component {
public:
    // The save-store key of the row's setting (scene data).
    std::string SaveKey;

    virtual void Load() = 0;
    virtual void Save() = 0;
};

}  // namespace Vostrel::Scripts::UI
