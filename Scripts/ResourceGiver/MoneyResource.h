#pragma once
#include "Engine/Core/Handle.h"
#include "Scripts/ResourceGiver/ResourceControllerCore.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"

namespace ResourceGiver {

// Thrown money: the moment it is thrown out its worth goes to the balance and
// to the race's earnings.
class MoneyResource : public ResourceControllerCore {
public:
    static constexpr const char* NO_RACE_BALANCE_ERROR = "MoneyResource has no race earnings to add to";

    // The money earned in this race.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::IntRef> CurrentBalanceInTheRace;

protected:
    void OnSpawn() override;
};

}  // namespace ResourceGiver
