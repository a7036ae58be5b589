#include "Vostrel/VostrelHaptics/Scripts/HapticCurvePlayer.h"

#include <cmath>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"
#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace VostrelHaptics::Scripts {
namespace {

struct State {
    bool IsPlaying = false;
    Engine::Handle<Scriptables::HapticCurve> CurrentCurve;
    int FrameCount = 0;
    float Timer = 0.0f;
    // The parameters this player last handed to the device, when it knows them.
    bool KeptKnown = false;
    float KeptIntensity = 0.0f;
    float KeptSharpness = 0.0f;
};

State& Shared() { return Engine::AppStatic<State>(); }

// Notes what a request left on the device. `reached`: the facade handed it on
// without a failure.
void Keep(bool reached, float intensity, float sharpness) {
    State& s = Shared();
    if (!reached) {
        // A switched-off facade drops the request, so the device keeps what it
        // had. A failed one may have left anything: the next refresh starts
        // afresh at the samples.
        if (Haptics::IsActive()) s.KeptKnown = false;
        return;
    }
    s.KeptKnown = true;
    s.KeptIntensity = intensity;
    s.KeptSharpness = sharpness;
}

}  // namespace

bool HapticCurvePlayer::IsPlaying() { return Shared().IsPlaying; }

Scriptables::HapticCurve* HapticCurvePlayer::CurrentCurve() { return Shared().CurrentCurve.Get(); }

float HapticCurvePlayer::NormalizedTime() {
    const State& s = Shared();
    const Scriptables::HapticCurve* curve = s.CurrentCurve.Get();
    if (!curve || !(curve->Duration > 0.0f)) return 0.0f;
    return s.Timer / curve->Duration;
}

void HapticCurvePlayer::PlayCurve(Scriptables::HapticCurve* curve) {
    State& s = Shared();
    if (s.IsPlaying) {
        Engine::Log::Warning("Haptic Curve is already playing");
        return;
    }
    if (!curve) {
        Engine::Log::Error("Haptic Curve is null");
        return;
    }
    s.Timer = 0.0f;
    s.CurrentCurve = curve;
    s.IsPlaying = true;
    s.KeptKnown = false;
    const float t = NormalizedTime();
    const float intensity = curve->Intensity.Evaluate(t);
    const float sharpness = curve->Sharpness.Evaluate(t);
    Keep(Haptics::PlayContinuous(intensity, sharpness), intensity, sharpness);
}

void HapticCurvePlayer::TickTimer(float deltaTime) {
    State& s = Shared();
    if (!s.IsPlaying) return;
    s.Timer += deltaTime;
    s.FrameCount += 1;
    const Scriptables::HapticCurve* curve = s.CurrentCurve.Get();
    // Not "timer >= Duration": a NaN timer or Duration ends the curve too.
    if (!curve || !(s.Timer < curve->Duration)) {
        s.IsPlaying = false;
        Haptics::StopContinuous();
        s.Timer = 0.0f;
        return;
    }
    if (s.FrameCount >= FRAME_COUNT_PER_REFRESH) {
        s.FrameCount = 0;
        Refresh();
    }
}

void HapticCurvePlayer::Refresh() {
    State& s = Shared();
    const Scriptables::HapticCurve* curve = s.CurrentCurve.Get();
    if (!curve) return;
    const float t = NormalizedTime();
    const float intensity = curve->Intensity.Evaluate(t);
    const float sharpness = curve->Sharpness.Evaluate(t);
    bool reached = false;
    if (s.KeptKnown && s.KeptIntensity != 0.0f && std::isfinite(s.KeptIntensity)) {
        reached = Haptics::UpdateContinuous(intensity / s.KeptIntensity, sharpness - s.KeptSharpness);
    } else {
        reached = Haptics::PlayContinuous(intensity, sharpness);
    }
    Keep(reached, intensity, sharpness);
}

}  // namespace VostrelHaptics::Scripts
