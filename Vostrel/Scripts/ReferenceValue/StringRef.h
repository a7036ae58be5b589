#pragma once
#include <optional>
#include <string>

#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared text that may be absent (absent at application start).
class StringRef : public RefValue {
public:
    const std::optional<std::string>& Value() const { return _value; }
    void SetValue(std::optional<std::string> value);

    // Copies the other asset's text (absent stays absent). Without a source
    // (absent or destroyed) it throws Engine::MissingObjectError before anything
    // is written or notified.
    void SetToAnotherRef(Engine::Handle<StringRef> value);

private:
    std::optional<std::string> _value;
};

}  // namespace Vostrel::Scripts::ReferenceValue
