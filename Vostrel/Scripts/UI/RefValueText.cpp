/*
 * Joins the pieces of a list of elements into one string and writes it to a text block. Enabling
 * subscribes UpdateText to the assets of the AutoUpdate elements, and the first frame writes the
 * text once. Each later write of such an asset rebuilds the whole line, since no piece is cached.
 */
#include "Vostrel/Scripts/UI/RefValueText.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Math/NumberFormat.h"
#include "Vostrel/Scripts/ReferenceValue/FloatRef.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace Vostrel::Scripts::UI {

using ReferenceValue::FloatRef;
using ReferenceValue::IntRef;
using ReferenceValue::RefValue;

// An empty optional, unlike an empty string, tells UpdateText to stop. With the prefix "x", a
// FloatRef of 2.5 and one decimal, the piece is "x2.5" followed by the suffix.
std::optional<std::string> RefValueText::RefValueTextElement::GetString(const Engine::EngineObject* context) const {
    RefValue* reference = Reference.Get();
    std::string value;
    if (auto* number = dynamic_cast<FloatRef*>(reference)) {
        value = Engine::NumberFormat::Fixed(number->Value(), DecimalCount, Engine::Culture::EnUs());
    } else if (auto* integer = dynamic_cast<IntRef*>(reference)) {
        value = Engine::NumberFormat::Integer(integer->Value(), Engine::Culture::Current());
    } else {
        const std::string name = reference ? reference->Name() : std::string("null");
        Engine::Log::Error("RefValue " + name + " is not a valid type for RefValueText", context);
        return std::nullopt;
    }
    return Prefix + value + Suffix;
}

void RefValueText::OnCreate() {
    _text = Object().GetComponent<Engine::TextBlock>();
    if (!_text) Engine::Log::Error(NO_TEXT_BLOCK, &Object());
}

void RefValueText::OnEnable() {
    _subscribed.clear();
    for (const RefValueTextElement& element : Elements) {
        if (!element.AutoUpdate) continue;
        if (RefValue* reference = element.Reference.Get()) {
            reference->OnValueChanged.Add(this, &RefValueText::UpdateText);
            // Two AutoUpdate elements sharing an asset subscribe twice and are recorded twice, so
            // OnDisable makes one Remove for each Add.
            _subscribed.emplace_back(reference);
        }
    }
}

void RefValueText::OnDisable() {
    for (const auto& subscribed : _subscribed) {
        if (RefValue* reference = subscribed.Get()) reference->OnValueChanged.Remove(this, &RefValueText::UpdateText);
    }
    _subscribed.clear();
}

void RefValueText::OnFirstFrame() { UpdateText(); }

void RefValueText::UpdateText() {
    std::string text;
    for (const RefValueTextElement& element : Elements) {
        std::optional<std::string> piece = element.GetString(&Object());
        // The pieces gather in a local string, so returning here leaves the text block untouched.
        if (!piece) return;
        text += *piece;
    }
    if (Engine::TextBlock* block = _text.Get()) block->SetText(std::move(text));
}

}  // namespace Vostrel::Scripts::UI
