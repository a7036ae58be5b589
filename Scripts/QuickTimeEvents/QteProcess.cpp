/*
 * Shows a running process as a draining bar: a quarter elapsed gives 0.75. Without a bar the
 * countdown still runs and ends.
 */
#include "Scripts/QuickTimeEvents/QteProcess.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace QuickTimeEvents {

void QteProcess::OnCreate() {
    if (!ProgressBar) Engine::Log::Error(NO_BAR_ERROR, this);
    StartProcessing();
}

void QteProcess::OnProcessStart(std::function<void()> onPreparationCompleted) {
    if (auto* bar = ProgressBar.Get()) bar->SetProgress(1.0f);
    // Reports that preparation is over at once, since the bar needs no lead-in.
    if (onPreparationCompleted) onPreparationCompleted();
}

void QteProcess::OnProcess() {
    if (auto* bar = ProgressBar.Get()) bar->SetProgress(1.0f - CurrentProcessPercentage());
}

void QteProcess::OnProcessEnd() { Engine::Application::Current().Destroy(&Object()); }

void QteProcess::Cancel() {
    // Stopped before the object is deactivated.
    ForceStopProcessing();
    Object().SetActive(false);
}

}  // namespace QuickTimeEvents
