/*
 * Carries one saved yes/no through a shared flag: creation loads and publishes it, the first frame
 * acts on it, and completion clears and saves it.
 */
#include "Scripts/Tutorial/RaceSceneTutorial.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Engine/Save/SaveStore.h"

namespace Tutorial {

void RaceSceneTutorial::OnCreate() {
    _isActive = !Engine::Saves().LoadBool(IS_RACE_SCENE_TUTORIAL_COMPLETE, false);
    if (auto* flag = IsTutorialActive.Get()) {
        flag->SetValue(_isActive);
    } else {
        Engine::Log::Error(NO_FLAG_ERROR, this);
    }
}

void RaceSceneTutorial::OnFirstFrame() {
    const auto* flag = IsTutorialActive.Get();
    // The shared flag outranks the local copy, so a change made to it since creation is respected.
    const bool active = flag ? flag->Value() : _isActive;
    if (!active) Engine::Application::Current().Destroy(&Object());
}

void RaceSceneTutorial::CompleteTutorial() {
    _isActive = false;
    if (auto* flag = IsTutorialActive.Get()) {
        // Guarded so that the save below is still reached.
        Engine::GuardWrite(this, [flag] { flag->SetValue(false); });
    } else {
        Engine::Log::Error(NO_FLAG_ERROR, this);
    }
    Engine::Saves().SaveBool(IS_RACE_SCENE_TUTORIAL_COMPLETE, true);
}

}  // namespace Tutorial
