/*
 * Stores a 3-D vector and announces each write; copying accepts 2-D and 3-D sources.
 */
#include "Vostrel/Scripts/ReferenceValue/Vector3Ref.h"

#include "Vostrel/Scripts/ReferenceValue/Vector2Ref.h"

namespace Vostrel::Scripts::ReferenceValue {

void Vector3Ref::SetValue(Engine::Vector3 value) {
    _value = value;
    ValueHasChanged();
}

void Vector3Ref::SetToAnotherRef(Engine::Handle<RefValue> value) {
    const RefValue* source = value.Get();
    Engine::Vector3 next = _value;
    if (const auto* v2 = dynamic_cast<const Vector2Ref*>(source)) {
        const Engine::Vector2 v = v2->Value();
        // Sets z to 0 instead of keeping the stored one: with (1, 2, 3) stored, a source of (4, 5)
        // gives (4, 5, 0).
        next = Engine::Vector3(v.x, v.y, 0.0f);
    } else if (const auto* v3 = dynamic_cast<const Vector3Ref*>(source)) {
        next = v3->Value();
    }
    SetValue(next);
}

}  // namespace Vostrel::Scripts::ReferenceValue
