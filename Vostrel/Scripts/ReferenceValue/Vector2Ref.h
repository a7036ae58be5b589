#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector2.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared 2-D vector ((0, 0) at application start).
class Vector2Ref : public RefValue {
public:
    Engine::Vector2 Value() const { return _value; }
    void SetValue(Engine::Vector2 value);

    // Copies x and y of a Vector2Ref or a Vector3Ref. Any other source, or
    // none, writes the current value back.
    void SetToAnotherRef(Engine::Handle<RefValue> value);

private:
    Engine::Vector2 _value;
};

}  // namespace Vostrel::Scripts::ReferenceValue
