#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace Vostrel::Scripts::UI {

using ReferenceValue::Float01Ref;
using ReferenceValue::FloatRef;
using ReferenceValue::RefValue;

bool VostrelProgressBar::ValidateReference() const {
    RefValue* reference = Reference.Get();
    return dynamic_cast<FloatRef*>(reference) || dynamic_cast<Float01Ref*>(reference);
}

void VostrelProgressBar::SetProgress(float progress) {
    _progress = progress;
    Draw();
}

void VostrelProgressBar::OnEnable() {
    if (Source != ProgressSource::RefValue) return;
    if (RefValue* reference = Reference.Get()) {
        reference->OnValueChanged.Add(this, &VostrelProgressBar::FollowReference);
        _subscribed = reference;
    }
    FollowReference();
}

void VostrelProgressBar::OnDisable() {
    if (RefValue* subscribed = _subscribed.Get()) subscribed->OnValueChanged.Remove(this, &VostrelProgressBar::FollowReference);
    _subscribed.Reset();
}

void VostrelProgressBar::FollowReference() {
    RefValue* reference = Reference.Get();
    if (auto* number = dynamic_cast<FloatRef*>(reference)) {
        SetProgress(number->Value());
    } else if (auto* unit = dynamic_cast<Float01Ref*>(reference)) {
        SetProgress(unit->Value());
    } else {
        const std::string name = reference ? reference->Name() : std::string("null");
        Engine::Log::Error("RefValue " + name + " is not a valid type for VostrelProgressBar", &Object());
    }
}

void VostrelProgressBar::Draw() {}

}  // namespace Vostrel::Scripts::UI
