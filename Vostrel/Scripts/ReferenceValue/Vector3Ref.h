#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector3.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared 3-D vector ((0, 0, 0) at application start).
class Vector3Ref : public RefValue {
public:
    Engine::Vector3 Value() const { return _value; }
    void SetValue(Engine::Vector3 value);

    // Copies (x, y, 0) of a Vector2Ref, or the whole vector of a Vector3Ref.
    // Any other source, or none, writes the current value back.
    void SetToAnotherRef(Engine::Handle<RefValue> value);

private:
    Engine::Vector3 _value;
};

}  // namespace Vostrel::Scripts::ReferenceValue
