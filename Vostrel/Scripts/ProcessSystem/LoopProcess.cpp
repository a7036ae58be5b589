/*
 * Skips preparation by calling the callback at once, and repeats by starting a new run from the
 * end hook.
 */
#include "Vostrel/Scripts/ProcessSystem/LoopProcess.h"

namespace Vostrel::Scripts::ProcessSystem {

void LoopProcess::OnProcessStart(std::function<void()> onPreparationCompleted) { onPreparationCompleted(); }

void LoopProcess::OnProcess() {}

void LoopProcess::OnProcessEnd() { StartProcessing(); }

}  // namespace Vostrel::Scripts::ProcessSystem
