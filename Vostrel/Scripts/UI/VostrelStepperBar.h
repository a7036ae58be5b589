#pragma once
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/UI/UiBlock.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

namespace Vostrel::Scripts::UI {

// A progress bar that counts whole steps out of MaxSteps, with a marker
// between neighbouring steps. The step count is kept only as the progress.
// A MaxSteps of 0 or below is an error: it gives a progress of 0.
class VostrelStepperBar : public VostrelProgressBar {
public:
    static constexpr const char* NO_STEPS = "VostrelStepperBar MaxSteps must be at least 1";
    static constexpr const char* NO_STEPPER_TEMPLATE = "VostrelStepperBar has no StepperTemplate";
    static constexpr const char* NO_STEPPER_CONTAINER = "VostrelStepperBar has no StepperContainer";
    static constexpr const char* MARKER_WITHOUT_BLOCK = "VostrelStepperBar StepperTemplate has no UI block";

    int MaxSteps = 5;
    // One marker; its copies carry a UI block on their root.
    Engine::Handle<Engine::Template> StepperTemplate;
    // Holds the markers; its layout places them.
    Engine::Handle<Engine::UiBlock> StepperContainer;

    // Progress = min(steps, MaxSteps) / MaxSteps (no lower bound).
    void SetSteps(int steps);
    // Stores MaxSteps and rebuilds the markers: the old ones are destroyed
    // (gone after the frame), MaxSteps + 1 copies of StepperTemplate are
    // made, of which the first and the last are hidden.
    void SetMaxSteps(int steps);
};

}  // namespace Vostrel::Scripts::UI
