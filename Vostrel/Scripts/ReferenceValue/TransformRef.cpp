/*
 * Stores a handle to a transform; clearing and copying both go through SetValue, so each of them
 * notifies once.
 */
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"

#include "Engine/Core/MissingObjectError.h"

namespace Vostrel::Scripts::ReferenceValue {

void TransformRef::SetValue(Engine::Handle<Engine::Transform> value) {
    _value = value;
    ValueHasChanged();
}

void TransformRef::SetToNull() { SetValue(Engine::Handle<Engine::Transform>()); }

void TransformRef::SetToAnotherRef(Engine::Handle<TransformRef> value) {
    const TransformRef* source = value.Get();
    if (!source) {
        throw Engine::MissingObjectError("TransformRef '" + Name() + "': SetToAnotherRef has no source TransformRef");
    }
    // Passes the stored handle itself rather than the pointer Value() would resolve.
    SetValue(source->_value);
}

}  // namespace Vostrel::Scripts::ReferenceValue
