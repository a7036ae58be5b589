#pragma once
#include "Engine/Core/Asset.h"
#include "Engine/Core/CallbackList.h"

namespace Vostrel::Scripts::ReferenceValue {

// Base of the value assets: a shared, named asset holding one value that lives
// in memory only (every application start begins at the type's zero). Every
// write stores the value and then notifies OnValueChanged once, also when the
// written value equals the stored one.
class RefValue : public Engine::Asset {
public:
    // Handlers without arguments; observers add theirs while they observe.
    Engine::CallbackList<> OnValueChanged;

    // Notifies OnValueChanged without writing anything. An empty list is skipped.
    // A handler that throws ends the notification and the error reaches the caller.
    void ValueHasChanged();

protected:
    RefValue() = default;
};

}  // namespace Vostrel::Scripts::ReferenceValue
