/*
 * Gates requests on the active switch, forwards them to the installed wrapper and records whether
 * a continuous vibration is playing or paused. Wrapper calls run through CallWrapper, which turns
 * an exception into a false result, so play, pause and resume change the flags only after the
 * device call has returned. Curves go to HapticCurvePlayer, which comes back through
 * PlayContinuous, UpdateContinuous and StopContinuous for its samples and its end.
 */
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

#include <exception>
#include <utility>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"
#include "Vostrel/VostrelHaptics/Scripts/HapticCurvePlayer.h"

namespace VostrelHaptics::Scripts {
namespace {

struct State {
    bool IsPlayingContinuous = false;
    bool IsActive = false;
    bool IsPausedContinuous = false;
    std::shared_ptr<Core::IHapticsWrapper> CurrentWrapper;
};

State& Shared() { return Engine::AppStatic<State>(); }

// Runs one wrapper call. Returns false when the wrapper threw (the error is
// logged); true when it succeeded or there is no wrapper to call.
template <class F>
bool CallWrapper(F&& call) {
    // The local copy shares ownership, so the wrapper stays alive until its call returns even if
    // the call installs another one.
    std::shared_ptr<Core::IHapticsWrapper> wrapper = Shared().CurrentWrapper;  // may be replaced by the call
    if (!wrapper) return true;
    try {
        call(*wrapper);
        return true;
    } catch (const std::exception& e) {
        Engine::Log::Error(e.what());
    } catch (...) {
        Engine::Log::Error("Unknown haptics error");
    }
    return false;
}

}  // namespace

bool Haptics::IsPlayingContinuous() { return Shared().IsPlayingContinuous; }
bool Haptics::IsActive() { return Shared().IsActive; }
bool Haptics::IsPausedContinuous() { return Shared().IsPausedContinuous; }
Core::IHapticsWrapper* Haptics::CurrentWrapper() { return Shared().CurrentWrapper.get(); }

void Haptics::SetCurrentWrapper(std::shared_ptr<Core::IHapticsWrapper> wrapper) {
    // Only the pointer changes: the playing and paused flags keep their values, and CreateEngine
    // is left to whoever installs the wrapper.
    Shared().CurrentWrapper = std::move(wrapper);
}

void Haptics::SetActive(bool flag) {
    Shared().IsActive = flag;
    // The switch is already false here, but the stop still reaches the device because
    // StopContinuous does not test it.
    if (!flag) StopContinuous();
}

void Haptics::Trigger(HapticPreset preset) {
    if (!IsActive()) return;
    CallWrapper([preset](Core::IHapticsWrapper& w) { w.PlayPreset(preset); });
}

bool Haptics::PlayContinuous(float intensity, float sharpness) {
    if (!IsActive()) return false;
    if (!CallWrapper([=](Core::IHapticsWrapper& w) { w.PlayContinuous(intensity, sharpness); })) return false;
    Shared().IsPlayingContinuous = true;
    Shared().IsPausedContinuous = false;
    return true;
}

bool Haptics::UpdateContinuous(float intensity, float sharpness) {
    if (!IsActive()) return false;
    return CallWrapper([=](Core::IHapticsWrapper& w) { w.UpdateContinuous(intensity, sharpness); });
}

void Haptics::PauseContinuous() {
    State& s = Shared();
    // A second pause keeps what the first one paused.
    const bool paused = s.IsPlayingContinuous || s.IsPausedContinuous;
    // The flag was worked out before the call. Pausing a running vibration leaves playing false
    // and paused true; a second pause then computes false || true and stays paused. With nothing
    // running both remain false, so there is nothing to resume.
    if (CallWrapper([](Core::IHapticsWrapper& w) { w.PauseContinuous(); })) {
        s.IsPlayingContinuous = false;
        s.IsPausedContinuous = paused;
    }
}

void Haptics::ResumeContinuous() {
    if (!IsActive()) return;
    // The paused flag is not tested here, so a caller that wants to resume only a paused vibration
    // checks IsPausedContinuous first.
    if (CallWrapper([](Core::IHapticsWrapper& w) { w.ResumeContinuous(); })) {
        Shared().IsPlayingContinuous = true;
        Shared().IsPausedContinuous = false;
    }
}

void Haptics::StopContinuous() {
    // Whatever the device answers, nothing stopped is to be resumed.
    Shared().IsPausedContinuous = false;
    if (CallWrapper([](Core::IHapticsWrapper& w) { w.StopContinuous(); })) Shared().IsPlayingContinuous = false;
}

void Haptics::PlayCurve(Scriptables::HapticCurve* curve) {
    if (!IsActive()) return;
    // A null curve is passed on too; the player logs it as an error and starts nothing.
    HapticCurvePlayer::PlayCurve(curve);
}

}  // namespace VostrelHaptics::Scripts
