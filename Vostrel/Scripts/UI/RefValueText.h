#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/UI/TextBlock.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::UI {

// Builds one line from a list of elements (prefix, the value of a FloatRef or
// an IntRef, suffix) into the text block on its own object. It writes the
// text before its first frame, then on every write of an AutoUpdate element's
// asset while enabled; enabling it again does not refresh by itself.
class RefValueText : public Engine::Component {
public:
    static constexpr const char* NO_TEXT_BLOCK = "RefValueText has no text block on its object";

    struct RefValueTextElement {
        std::string Prefix;
        Engine::Handle<ReferenceValue::RefValue> Reference;
        // Decimals of a FloatRef value; outside 0..99 it is clamped (with an error).
        int DecimalCount = 1;
        std::string Suffix;
        // A write of this element's asset refreshes the whole text.
        bool AutoUpdate = false;

        // Prefix, the value, Suffix. A FloatRef is written in fixed point with
        // DecimalCount decimals under "en-US", an IntRef as plain digits with
        // the current culture's minus sign. Any other asset, or none, logs
        // "RefValue <name> is not a valid type for RefValueText" ("null" when
        // there is none; `context` is the log's context) and gives nothing.
        std::optional<std::string> GetString(const Engine::EngineObject* context = nullptr) const;
    };

    std::vector<RefValueTextElement> Elements;

    // Appends every element's piece in list order and writes the result; an
    // element that gives nothing abandons the refresh and the text stays.
    void UpdateText();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    Engine::Handle<Engine::TextBlock> _text;
    // The assets subscribed at enable, one entry per AutoUpdate element.
    std::vector<Engine::Handle<ReferenceValue::RefValue>> _subscribed;
};

}  // namespace Vostrel::Scripts::UI
