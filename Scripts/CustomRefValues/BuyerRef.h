#pragma once
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/RefValue.h"
#include "Vostrel/Scripts/UI/Buyer.h"

namespace CustomRefValue {

// Holds a buy button (nothing at application start).
class BuyerRef : public Vostrel::Scripts::ReferenceValue::RefValue {
public:
    BuyerRef() = default;

    // The held buyer, or nullptr (none set, or destroyed).
    Vostrel::Scripts::UI::Buyer* Value() const { return _value.Get(); }
    // Stores and notifies, also when unchanged.
    void SetValue(Vostrel::Scripts::UI::Buyer* buyer);

private:
    Engine::Handle<Vostrel::Scripts::UI::Buyer> _value;
};

}  // namespace CustomRefValue
