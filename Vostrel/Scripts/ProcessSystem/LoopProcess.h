#pragma once
#include "Vostrel/Scripts/ProcessSystem/ProcessCore.h"

namespace Vostrel::Scripts::ProcessSystem {

// A timed process that starts again as soon as it ends: it invokes
// OnProcessEndAction once per cycle until it is force-stopped.
class LoopProcess : public Core::ProcessCore {
protected:
    void OnProcessStart(std::function<void()> onPreparationCompleted) override;
    void OnProcess() override;
    void OnProcessEnd() override;
};

}  // namespace Vostrel::Scripts::ProcessSystem
