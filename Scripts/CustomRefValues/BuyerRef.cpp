/*
 * Stores the buyer and calls ValueHasChanged even when the same pointer is set again.
 */
#include "Scripts/CustomRefValues/BuyerRef.h"

namespace CustomRefValue {

void BuyerRef::SetValue(Vostrel::Scripts::UI::Buyer* buyer) {
    _value = buyer;
    ValueHasChanged();
}

}  // namespace CustomRefValue
