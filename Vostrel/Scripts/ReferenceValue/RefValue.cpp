/*
 * Tells the handlers of a value asset that a write has taken place.
 */
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"

namespace Vostrel::Scripts::ReferenceValue {

void RefValue::ValueHasChanged() {
    if (OnValueChanged.Empty()) return;
    OnValueChanged.Invoke();
}

}  // namespace Vostrel::Scripts::ReferenceValue
