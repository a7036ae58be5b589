#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared flag (false at application start).
class BoolRef : public RefValue {
public:
    bool Value() const { return _value; }
    void SetValue(bool value);

    // Stores the negation of the flag.
    void Toggle();
    // Copies the other asset's flag. Without a source (absent or destroyed) it
    // throws Engine::MissingObjectError before anything is written or notified.
    void SetToAnotherRef(Engine::Handle<BoolRef> value);

private:
    bool _value = false;
};

}  // namespace Vostrel::Scripts::ReferenceValue
