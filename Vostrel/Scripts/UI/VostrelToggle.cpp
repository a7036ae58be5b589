/*
 * Keeps a button's on/off state in a BoolRef asset or in _isOn and mirrors it to an animator flag.
 * StateAsset picks the store for reads and writes alike, with null meaning _isOn. Set and Toggle
 * write there and then refresh the animator, but only Toggle runs the response lists.
 */
#include "Vostrel/Scripts/UI/VostrelToggle.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"

namespace Vostrel::Scripts::UI {

int VostrelToggle::AnimOn() {
    static const int id = Engine::Animator::ParameterId("IsOn");
    return id;
}

// Writers pass report as true; IsOn passes false, so reading the state logs nothing.
ReferenceValue::BoolRef* VostrelToggle::StateAsset(bool report) const {
    switch (Type) {
        case ToggleType::Manual: return nullptr;
        case ToggleType::RefValue:
            if (ReferenceValue::BoolRef* r = Reference.Get()) return r;
            if (report) Engine::Log::Error("VostrelToggle of type RefValue has no Reference; it keeps its own state", this);
            return nullptr;
    }
    if (report) Engine::Log::Error("VostrelToggle type out of range; it keeps its own state", this);
    return nullptr;
}

bool VostrelToggle::IsOn() const {
    const ReferenceValue::BoolRef* r = StateAsset(false);
    return r ? r->Value() : _isOn;
}

// A failing observer of the asset is logged and the toggle goes on: the state
// it wrote still shows, announces itself and is saved by the row behind it.
void VostrelToggle::Set(bool on) {
    if (ReferenceValue::BoolRef* r = StateAsset(true)) {
        Engine::GuardWrite(this, [r, on] { r->SetValue(on); });
    } else {
        _isOn = on;
    }
    UpdateAnimator();
}

void VostrelToggle::Toggle() {
    if (ReferenceValue::BoolRef* r = StateAsset(true)) {
        Engine::GuardWrite(this, [r] { r->SetValue(!r->Value()); });
    } else {
        _isOn = !_isOn;
    }
    // Read back rather than taken from the flip, so the list matches what the store holds after
    // the asset's observers ran.
    if (IsOn()) {
        OnToggleOn.Invoke();
    } else {
        OnToggleOff.Invoke();
    }
    // Coming last, this also shows a state that a response changed.
    UpdateAnimator();
}

void VostrelToggle::OnCreate() {
    Initialize();
    // The result is dropped: this call only logs a bad setup at creation.
    StateAsset(true);
    _animator = Object().GetComponent<Engine::Animator>();
    if (Engine::Animator* a = _animator.Get()) a->KeepStateOnDisable = true;
}

void VostrelToggle::OnEnable() {
    VostrelButton::OnEnable();
    UpdateAnimator();
}

void VostrelToggle::UpdateAnimator() {
    if (Engine::Animator* a = _animator.Get()) a->SetBool(AnimOn(), IsOn());
}

}  // namespace Vostrel::Scripts::UI
