/*
 * Stores an optional text and announces each write; copying from another asset goes through the
 * same SetValue.
 */
#include "Vostrel/Scripts/ReferenceValue/StringRef.h"

#include "Engine/Core/MissingObjectError.h"

namespace Vostrel::Scripts::ReferenceValue {

void StringRef::SetValue(std::optional<std::string> value) {
    _value = std::move(value);
    // Runs after the store, so handlers that read Value() see the new text.
    ValueHasChanged();
}

void StringRef::SetToAnotherRef(Engine::Handle<StringRef> value) {
    const StringRef* source = value.Get();
    if (!source) {
        throw Engine::MissingObjectError("StringRef '" + Name() + "': SetToAnotherRef has no source StringRef");
    }
    SetValue(source->Value());
}

}  // namespace Vostrel::Scripts::ReferenceValue
