/*
 * Stores a 2-D vector and announces each write; copying accepts 2-D and 3-D sources.
 */
#include "Vostrel/Scripts/ReferenceValue/Vector2Ref.h"

#include "Vostrel/Scripts/ReferenceValue/Vector3Ref.h"

namespace Vostrel::Scripts::ReferenceValue {

void Vector2Ref::SetValue(Engine::Vector2 value) {
    _value = value;
    ValueHasChanged();
}

void Vector2Ref::SetToAnotherRef(Engine::Handle<RefValue> value) {
    const RefValue* source = value.Get();
    // Starts from the current value, so a missing or unsupported source rewrites it and still
    // notifies.
    Engine::Vector2 next = _value;
    if (const auto* v2 = dynamic_cast<const Vector2Ref*>(source)) {
        next = v2->Value();
    } else if (const auto* v3 = dynamic_cast<const Vector3Ref*>(source)) {
        const Engine::Vector3 v = v3->Value();
        // Drops z: (1, 2, 3) becomes (1, 2).
        next = Engine::Vector2(v.x, v.y);
    }
    SetValue(next);
}

}  // namespace Vostrel::Scripts::ReferenceValue
