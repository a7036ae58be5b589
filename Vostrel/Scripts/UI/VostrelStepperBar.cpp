/*
 * Converts whole steps into the progress that the base class stores and draws, and rebuilds the
 * row of markers. SetMaxSteps leaves the progress alone, so SetSteps must follow it for the bar to
 * match the new maximum.
 */
#include "Vostrel/Scripts/UI/VostrelStepperBar.h"

#include <algorithm>
#include <vector>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

namespace Vostrel::Scripts::UI {

void VostrelStepperBar::SetSteps(int steps) {
    if (MaxSteps <= 0) {
        Engine::Log::Error(NO_STEPS, &Object());
        SetProgress(0);
        return;
    }
    // The casts avoid integer division: 2 of 5 steps gives 0.4, and 7 of 5 is cut to 1.
    SetProgress(static_cast<float>(std::min(steps, MaxSteps)) / static_cast<float>(MaxSteps));
}

void VostrelStepperBar::SetMaxSteps(int steps) {
    MaxSteps = steps;
    if (steps <= 0) Engine::Log::Error(NO_STEPS, &Object());
    Engine::UiBlock* container = StepperContainer.Get();
    if (!container) {
        Engine::Log::Error(NO_STEPPER_CONTAINER, &Object());
        return;
    }
    Engine::Application& app = Engine::Application::Current();
    const std::vector<Engine::Transform*> old = container->GetTransform().Children();
    for (auto it = old.rbegin(); it != old.rend(); ++it) app.Destroy(&(*it)->Object());

    Engine::Template* marker = StepperTemplate.Get();
    if (!marker) {
        Engine::Log::Error(NO_STEPPER_TEMPLATE, &Object());
        return;
    }
    // With MaxSteps = 5, i runs from 0 to 5 and copies 1 to 4 stay visible, one between each pair
    // of neighbouring steps. The long long counter cannot overflow at the largest int.
    for (long long i = 0; i <= MaxSteps; ++i) {
        Engine::SceneObject* copy = app.Copy(*marker, &container->Object());
        if (!copy) return;
        Engine::UiElement* block = copy->GetComponent<Engine::UiElement>();
        if (!block) {
            Engine::Log::Error(MARKER_WITHOUT_BLOCK, &Object());
            continue;
        }
        block->SetVisible(i != 0 && i != MaxSteps);
    }
}

}  // namespace Vostrel::Scripts::UI
