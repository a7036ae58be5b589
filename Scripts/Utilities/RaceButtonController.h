#pragma once
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"
#include "Vostrel/Scripts/UI/VostrelButton.h"

namespace Utilities {

// Lets the race button be pressed exactly when every car slot of Holders
// holds a part (no slots at all counts as a complete car). It follows the
// slots' changes while enabled and refreshes once before its first frame.
// A missing button, or a slot entry that is gone, is logged once and skipped.
class RaceButtonController : public Engine::Component {
public:
    static constexpr const char* NO_BUTTON_ERROR = "RaceButtonController has no race button";
    static constexpr const char* MISSING_HOLDER_ERROR = "RaceButtonController has a car slot entry that is gone; it is skipped";

    Engine::Handle<Vostrel::Scripts::UI::VostrelButton> Button;
    std::vector<Engine::Handle<PhysicsMergeSystem::StatHolder>> Holders;

    void CheckButtonActivation();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFirstFrame() override;

private:
    bool _buttonMissingLogged = false;
    bool _holderMissingLogged = false;
};

}  // namespace Utilities
