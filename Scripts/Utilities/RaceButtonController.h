#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/CustomRefValues/MergableObjectListRef.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"
#include "Vostrel/Scripts/UI/Buyer.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"

namespace Utilities {

// Lets the race button be pressed exactly when every car slot of Holders
// holds a part (no slots at all counts as a complete car). It follows the
// slots' changes while enabled and refreshes once before its first frame.
// A missing button, or a slot entry that is gone, is logged once and skipped.
//
// With a BuyButton the garage never leaves the player stuck: the button also
// opens when the car cannot be completed any more, that is, while the merge
// tutorial does not run, the balance cannot pay the buy button's price and
// some empty slot has no part of its kind lying on the table (MergeAreaObjects).
// So from every garage a player can reach the next race: buy while the money
// lasts, put what fits into the car, and race, with a complete car or with
// what the money bought. It then also follows the balance, the table list
// and the tutorial flag. (The price changes only with a purchase, which also
// changes the balance and the table.)
class RaceButtonController : public Engine::Component {
public:
    static constexpr const char* NO_BUTTON_ERROR = "RaceButtonController has no race button";
    static constexpr const char* MISSING_HOLDER_ERROR = "RaceButtonController has a car slot entry that is gone; it is skipped";

    Engine::Handle<Vostrel::Scripts::UI::VostrelButton> Button;
    std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>> Holders;
    // The garage's buy button (scene data; without it only a complete car races).
    Engine::Handle<Vostrel::Scripts::UI::Buyer> BuyButton;
    // The parts lying on the table.
    Engine::Handle<CustomRefValue::MergableObjectListRef> MergeAreaObjects;
    // True while the merge tutorial runs: it leads to the slots itself.
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsMergeTutorialActive;

    void CheckButtonActivation();

    // Every slot of Holders holds a part.
    bool IsCarComplete() const;
    // Neither the money nor the table can fill the car's empty slots.
    bool IsCarStuck() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    void OnBalanceChanged(bool willAnimate);
    bool CanAffordAPart() const;
    // Some part of the category lies on the table.
    bool TableHolds(PhysicsMergeSystem::MergableObjectCategory category) const;

    bool _buttonMissingLogged = false;
    bool _holderMissingLogged = false;
    bool _followsGarage = false;
};

}  // namespace Utilities
