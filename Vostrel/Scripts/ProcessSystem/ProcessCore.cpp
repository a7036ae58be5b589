/*
 * Runs a process in which the subclass prepares and then calls back, and a tween drives the
 * progress. Each tween step copies _tweenValue into the public percentage before OnProcess reads
 * it.
 */
#include "Vostrel/Scripts/ProcessSystem/ProcessCore.h"

#include "Engine/Core/Handle.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::ProcessSystem::Core {

void ProcessCore::StartProcessing() {
    if (_isWorking) {
        Engine::Log::Warning(ALREADY_WORKING, &Object());
        return;
    }
    _processTween.Kill();
    _processTween = {};
    _isWorking = true;
    const std::uint64_t run = ++_run;
    // The callback holds a handle instead of a plain pointer, since the subclass may call it after
    // this component is gone.
    Engine::Handle<ProcessCore> self(this);
    OnProcessStart([self, run] {
        if (ProcessCore* process = self.Get()) process->BeginProgress(run);
    });
}

void ProcessCore::ForceStopProcessing() {
    if (!_isWorking) return;
    _isWorking = false;
    _processTween.Kill();
    _processTween = {};
    _currentProcessPercentage = 0;
}

void ProcessCore::BeginProgress(std::uint64_t run) {
    // A callback from run 3 that arrives while _run is 4 is dropped here.
    if (!_isWorking || run != _run) return;
    _processTween.Kill();
    _tweenValue = 0;
    _processTween = Engine::Tweens::To([this] { return _tweenValue; }, [this](float v) { _tweenValue = v; }, 1.0f,
                                       ProcessDuration);
    _processTween.SetEase(Engine::Ease::Linear)
        .BindTo(this)
        .OnUpdate([this] { OnProgressStep(); })
        .OnComplete([this] { OnProgressComplete(); });
}

void ProcessCore::OnProgressStep() {
    _currentProcessPercentage = _tweenValue;
    OnProcess();
}

void ProcessCore::OnProgressComplete() {
    _processTween = {};
    _currentProcessPercentage = 0;
    OnProcessEndAction.Invoke();
    if (_isWorking) {
        // Cleared before OnProcessEnd so that a subclass can call StartProcessing from there
        // without being refused as already working.
        _isWorking = false;
        OnProcessEnd();
    }
}

}  // namespace Vostrel::Scripts::ProcessSystem::Core
