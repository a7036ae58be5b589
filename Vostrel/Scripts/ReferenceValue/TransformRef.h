#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

// A shared reference to the transform of a scene object (absent at
// application start). It only refers to the transform: once that transform's
// object is destroyed the asset reads as absent.
class TransformRef : public RefValue {
public:
    // The transform, or nullptr when none is stored or it has been destroyed.
    Engine::Transform* Value() const { return _value.Get(); }
    // Takes a Transform* as well (nullptr stores no transform).
    void SetValue(Engine::Handle<Engine::Transform> value);

    // Stores no transform.
    void SetToNull();
    // Copies the other asset's transform. Without a source (absent or
    // destroyed) it throws Engine::MissingObjectError before anything is written
    // or notified.
    void SetToAnotherRef(Engine::Handle<TransformRef> value);

private:
    Engine::Handle<Engine::Transform> _value;
};

}  // namespace Vostrel::Scripts::ReferenceValue
