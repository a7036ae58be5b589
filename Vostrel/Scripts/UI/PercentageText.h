#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::UI {

// Shows a number value asset as a percentage in the text block on its own
// object, from the moment it is enabled and on every write while enabled.
// A FloatRef holds a percentage (50 shows 50 %), a Float01Ref a fraction
// (0.5 shows 50 %). Nothing is clamped. The text is laid out by the current
// culture's percent pattern.
class PercentageText : public Engine::Component {
public:
    static constexpr const char* NO_TEXT_BLOCK = "PercentageText has no text block on its object";

    Engine::Handle<ReferenceValue::RefValue> Reference;
    // Decimals of the percentage; outside 0..99 it is clamped (with an error).
    int DecimalPlaces = 0;

    // True exactly when Reference is set and is a FloatRef or a Float01Ref.
    bool ValidateReference() const;

    // Writes the asset's value into the text. Any other asset, or none, logs
    // "RefValue <name> is not a valid type for PercentageText" ("null" when
    // there is none) and shows zero per cent.
    void Refresh();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::TextBlock> _text;
    // The asset the refresh is subscribed to, so disabling leaves the same one.
    Engine::Handle<ReferenceValue::RefValue> _subscribed;
};

}  // namespace Vostrel::Scripts::UI
