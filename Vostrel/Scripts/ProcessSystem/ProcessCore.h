#pragma once
#include <cstdint>
#include <functional>

#include "Engine/Core/Component.h"
#include "Engine/Core/ResponseList.h"
#include "Engine/Tween/TweenHandle.h"

namespace Vostrel::Scripts::ProcessSystem::Core {

// Base of a component that runs a timed process: a preparation chosen by the
// subclass, then a progress from 0 to 1 over ProcessDuration seconds of game
// time (linear), reported on every step, then an end.
//
//   idle -(StartProcessing)-> preparing -(callback)-> progressing -(end)-> idle
//
// At the natural end CurrentProcessPercentage is reset to 0, OnProcessEndAction
// runs, and then, if the process is still working, it goes idle and
// OnProcessEnd() is called. ForceStopProcessing returns to idle from
// preparing or progressing without either.
//
// The preparation callback belongs to its run: called after that run was
// stopped (or after a newer run began) it is ignored; called again during its
// run it begins the progress afresh. Starting a run kills a progress tween
// that is still running.
class ProcessCore : public Engine::Component {
public:
    static constexpr const char* ALREADY_WORKING = "Process is already working";

    Engine::ResponseList OnProcessEndAction;
    // Seconds; read when a progress begins.
    float ProcessDuration = 0;

    bool IsWorking() const { return _isWorking; }
    // The progress of the running run, 0..1; 0 when idle.
    float CurrentProcessPercentage() const { return _currentProcessPercentage; }

    // Starts a run; while one is under way logs the warning "Process is
    // already working" (with this object as context) and does nothing else.
    void StartProcessing();
    // Stops a run without ending it; nothing when idle.
    void ForceStopProcessing();
    // Applies to the next progress that begins.
    void SetDuration(float duration) { ProcessDuration = duration; }

protected:
    ProcessCore() = default;

    // The run was started; call onPreparationCompleted when the timed
    // progress is to begin (at once or later).
    virtual void OnProcessStart(std::function<void()> onPreparationCompleted) = 0;
    // The progress has advanced (read CurrentProcessPercentage()).
    virtual void OnProcess() = 0;
    // The run has ended naturally.
    virtual void OnProcessEnd() = 0;

private:
    void BeginProgress(std::uint64_t run);
    void OnProgressStep();
    void OnProgressComplete();

    bool _isWorking = false;
    float _currentProcessPercentage = 0;
    float _tweenValue = 0;
    Engine::TweenHandle _processTween;
    // Grows with every run, so a callback can tell whether its run is the current one.
    std::uint64_t _run = 0;
};

}  // namespace Vostrel::Scripts::ProcessSystem::Core
