/*
 * Stores a flag and calls ValueHasChanged after every write, even when the value is the same;
 * Toggle and SetToAnotherRef go through SetValue to keep this.
 */
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

#include "Engine/Core/MissingObjectError.h"

namespace Vostrel::Scripts::ReferenceValue {

void BoolRef::SetValue(bool value) {
    _value = value;
    ValueHasChanged();
}

void BoolRef::Toggle() { SetValue(!_value); }

void BoolRef::SetToAnotherRef(Engine::Handle<BoolRef> value) {
    const BoolRef* source = value.Get();
    if (!source) throw Engine::MissingObjectError("BoolRef '" + Name() + "': SetToAnotherRef has no source BoolRef");
    SetValue(source->Value());
}

}  // namespace Vostrel::Scripts::ReferenceValue
