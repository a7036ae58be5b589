#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Render/Animator.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"

namespace Vostrel::Scripts::UI {

// A button with an on/off state, kept in itself (Manual) or in a flag value
// asset (RefValue), shown by the animator's "IsOn" flag and announced by
// OnToggleOn / OnToggleOff when Toggle() flips it. A click does not flip it:
// scene data calls Toggle (directly or through a settings row).
//
// A RefValue toggle without a Reference logs the error "VostrelToggle of type
// RefValue has no Reference; it keeps its own state" and keeps its state
// itself, like a Manual one; a Type outside the enumeration logs "VostrelToggle
// type out of range; it keeps its own state" and does the same.
class VostrelToggle : public VostrelButton {
public:
    enum class ToggleType { Manual = 0, RefValue = 1 };

    ToggleType Type = ToggleType::Manual;
    Engine::Handle<ReferenceValue::BoolRef> Reference;
    Engine::ResponseList OnToggleOn;
    Engine::ResponseList OnToggleOff;

    // The animator parameter id of "IsOn", shared by all toggles.
    static int AnimOn();

    bool IsOn() const;
    // Stores the state (a RefValue toggle writes its asset, which notifies
    // even when unchanged; an observer that throws is logged) and shows it;
    // no toggle list runs.
    void Set(bool on);
    // Flips the state, then invokes OnToggleOn or OnToggleOff by the new
    // state, then shows it. The asset's observers run before the lists; one
    // that throws is logged (with its owner) and the lists still run.
    void Toggle();

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    // The asset holding the state, or nullptr when the toggle keeps it itself
    // (logging why, when it should not).
    ReferenceValue::BoolRef* StateAsset(bool report) const;
    void UpdateAnimator();

    Engine::Handle<Engine::Animator> _animator;
    bool _isOn = false;
};

}  // namespace Vostrel::Scripts::UI
