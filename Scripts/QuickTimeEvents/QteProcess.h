#pragma once
#include <functional>

#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ProcessSystem/ProcessCore.h"
#include "Vostrel/Scripts/UI/VostrelProgressBar.h"

namespace QuickTimeEvents {

// A quick-time badge's countdown. It starts as soon as the badge exists and
// drains ProgressBar from full to empty over ProcessDuration seconds of game
// time; at the end (after OnProcessEndAction) the badge is destroyed. Cancel
// stops it early: no end list, and the badge is only deactivated.
class QteProcess : public Vostrel::Scripts::ProcessSystem::Core::ProcessCore {
public:
    Engine::Handle<Vostrel::Scripts::UI::VostrelProgressBar> ProgressBar;

    static constexpr const char* NO_BAR_ERROR = "QteProcess has no progress bar";

    void Cancel();

protected:
    void OnCreate() override;
    void OnProcessStart(std::function<void()> onPreparationCompleted) override;
    void OnProcess() override;
    void OnProcessEnd() override;
};

}  // namespace QuickTimeEvents
