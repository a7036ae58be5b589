/*
 * Turns either kind of number asset into one fraction and formats that as a percentage. Enabling
 * subscribes Refresh to the asset and then calls it directly, so the text is current before any
 * write. Disabling ends the subscription.
 */
#include "Vostrel/Scripts/UI/PercentageText.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/NumberFormat.h"
#include "Vostrel/Scripts/ReferenceValue/Float01Ref.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"

namespace Vostrel::Scripts::UI {

using ReferenceValue::Float01Ref;
using ReferenceValue::FloatRef;
using ReferenceValue::RefValue;

// A dynamic_cast of a null pointer gives null, so an unset Reference yields false without a check
// of its own.
bool PercentageText::ValidateReference() const {
    RefValue* reference = Reference.Get();
    return dynamic_cast<FloatRef*>(reference) || dynamic_cast<Float01Ref*>(reference);
}

void PercentageText::OnCreate() {
    _text = Object().GetComponent<Engine::TextBlock>();
    if (!_text) Engine::Log::Error(NO_TEXT_BLOCK, &Object());
}

void PercentageText::OnEnable() {
    if (RefValue* reference = Reference.Get()) {
        reference->OnValueChanged.Add(this, &PercentageText::Refresh);
        _subscribed = reference;
    }
    Refresh();
}

void PercentageText::OnDisable() {
    if (RefValue* subscribed = _subscribed.Get()) subscribed->OnValueChanged.Remove(this, &PercentageText::Refresh);
    _subscribed.Reset();
}

void PercentageText::Refresh() {
    float fraction = 0;
    RefValue* reference = Reference.Get();
    if (auto* percent = dynamic_cast<FloatRef*>(reference)) {
        // The formatter is given a fraction, so a FloatRef of 50 becomes 0.5, while a Float01Ref
        // of 0.5 passes through unchanged.
        fraction = percent->Value() / 100.0f;
    } else if (auto* unit = dynamic_cast<Float01Ref*>(reference)) {
        fraction = unit->Value();
    } else {
        // There is no return on this path: fraction keeps its initial 0 and the previous text is
        // overwritten.
        const std::string name = reference ? reference->Name() : std::string("null");
        Engine::Log::Error("RefValue " + name + " is not a valid type for PercentageText", &Object());
    }
    const std::string text = Engine::NumberFormat::Percent(fraction, DecimalPlaces, Engine::Culture::Current());
    if (Engine::TextBlock* block = _text.Get()) block->SetText(text);
}

}  // namespace Vostrel::Scripts::UI
