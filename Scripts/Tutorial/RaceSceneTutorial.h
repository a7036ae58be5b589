#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/BoolRef.h"

namespace Tutorial {

// The first-run race tutorial's flag. At creation it publishes through
// IsTutorialActive whether the tutorial is still pending (the saved
// completion flag, absent meaning false, negated); at the first frame it
// removes its own object, and the tutorial objects below it, when the flag
// says the tutorial is done. CompleteTutorial ends the tutorial for good.
class RaceSceneTutorial : public Engine::Component {
public:
    Engine::Handle<Vostrel::Scripts::ReferenceValue::BoolRef> IsTutorialActive;

    // Also read by the start-up code and the merge tutorial.
    static constexpr const char* IS_RACE_SCENE_TUTORIAL_COMPLETE = "IsRaceSceneTutorialComplete";
    static constexpr const char* NO_FLAG_ERROR = "RaceSceneTutorial has no tutorial flag";

    // Writes false into IsTutorialActive and saves the completion, also when
    // an observer of the flag fails.
    void CompleteTutorial();

protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    // The pending state as published; kept for a missing flag asset.
    bool _isActive = false;
};

}  // namespace Tutorial
