#pragma once
#include <memory>

#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/Utilities/VostrelSingletonPersistent.h"
#include "Vostrel/VostrelHaptics/Scripts/Core/IHapticsWrapper.h"

namespace VostrelHaptics::Scripts {

// The persistent component that installs the device wrapper before its first
// frame, drives the curve player on real time and pauses the continuous
// vibration when the application loses focus, resuming it at focus gain only
// when it was playing then and has not been stopped since.
//
// The Android wrapper is installed when the Android bridge is available;
// elsewhere a wrapper that does nothing.
class HapticsInitializer : public Vostrel::Scripts::Utilities::VostrelSingletonPersistent<HapticsInitializer> {
public:
    // The player's haptics setting.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsHapticsOn;

    // Switches the facade with the setting (called from scene data). Without a
    // setting: error "HapticsInitializer has no IsHapticsOn value", nothing changes.
    void UpdateHapticsOn();
    // The same from any scene, with the setting given: a later scene's own
    // initializer removes itself at creation, so its switches call this rather
    // than a method of that initializer. Without a setting: the same error.
    static void ApplyHapticsSetting(const Vostrel::Scripts::ReferenceValue::BoolRef* isHapticsOn);

    Core::IHapticsWrapper* CurrentWrapper() const { return _currentWrapper.get(); }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnApplicationFocus(bool hasFocus) override;

private:
    std::shared_ptr<Core::IHapticsWrapper> _currentWrapper;
};

}  // namespace VostrelHaptics::Scripts
