/*
 * Pulses the motion blur and lens distortion of the volume on its object once whenever the nitro
 * flag turns true. OnCreate looks up the volume and its two effects, OnEnable subscribes to the
 * flag, and each change to true starts one tween per effect found. Disabling or quitting cuts
 * running pulses and zeroes what they drove.
 */
#include "Scripts/CameraFX/NosPostProcessFX.h"

#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"

namespace CameraFX {

namespace {

// 0 -> peak -> 0 through `set`, bound to `owner`.
Engine::TweenHandle Pulse(const std::function<void(float)>& set, float peak, const Engine::EngineObject* owner) {
    // Both getters return constants, so a pulse starts from 0 whatever the intensity is at that
    // moment; a restart halfway up drops to 0 first.
    Engine::SequenceHandle sequence = Engine::Tweens::Sequence();
    sequence.Append(Engine::Tweens::To([] { return 0.0f; }, set, peak, NosPostProcessFX::RISE_DURATION))
        .Append(Engine::Tweens::To([peak] { return peak; }, set, 0.0f, NosPostProcessFX::FALL_DURATION))
        .BindTo(owner);
    return sequence;
}

}  // namespace

void NosPostProcessFX::OnCreate() {
    Engine::PostProcessVolume* volume = Object().GetComponent<Engine::PostProcessVolume>();
    Engine::PostProcessProfile* profile = volume ? volume->Profile.Get() : nullptr;
    if (!profile) {
        Engine::Log::Error(NO_VOLUME_ERROR, this);
        return;
    }
    // Set only once a profile is found; while it is empty, OnNosChanged starts nothing.
    _volume = volume;
    _motionBlur = profile->GetMotionBlur();
    _lensDistortion = profile->GetLensDistortion();
    if (!_motionBlur.Get()) Engine::Log::Error(NO_MOTION_BLUR_ERROR, this);
    if (!_lensDistortion.Get()) Engine::Log::Error(NO_LENS_DISTORTION_ERROR, this);
}

void NosPostProcessFX::OnEnable() {
    auto* flag = IsNosActive.Get();
    if (!flag) {
        Engine::Log::Error(NO_NOS_FLAG_ERROR, this);
        return;
    }
    flag->OnValueChanged.Add(this, &NosPostProcessFX::OnNosChanged);
    // Remembers the flag actually subscribed to, so OnDisable unsubscribes from that one even if
    // IsNosActive has been reassigned since.
    _listening = flag;
}

void NosPostProcessFX::OnDisable() {
    if (auto* flag = _listening.Get()) flag->OnValueChanged.Remove(this, &NosPostProcessFX::OnNosChanged);
    _listening = nullptr;
    PutBackAtRest();
}

void NosPostProcessFX::OnApplicationQuit() { PutBackAtRest(); }

void NosPostProcessFX::PutBackAtRest() {
    // A finished pulse has already written 0, so only a running one needs its intensity reset
    // after the kill.
    if (_blurTween.IsActive()) {
        _blurTween.Kill(false);
        if (Engine::MotionBlur* blur = _motionBlur.Get()) blur->Intensity = 0.0f;
    }
    if (_lensTween.IsActive()) {
        _lensTween.Kill(false);
        if (Engine::LensDistortion* lens = _lensDistortion.Get()) lens->Intensity = 0.0f;
    }
}

void NosPostProcessFX::OnNosChanged() {
    const auto* flag = IsNosActive.Get();
    // Nitro ending is ignored: the pulse falls on its own timing.
    if (!flag || !flag->Value()) return;
    Engine::PostProcessVolume* volume = _volume.Get();
    if (!volume) return;
    if (_motionBlur.Get()) {
        _blurTween.Kill(false);
        // The setter holds a handle and checks it on each update, since the effect may go away
        // before the tween does.
        Engine::Handle<Engine::MotionBlur> blur = _motionBlur;
        _blurTween = Pulse(
            [blur](float v) {
                if (Engine::MotionBlur* b = blur.Get()) b->Intensity = v;
            },
            BLUR_PEAK, volume);
    }
    if (_lensDistortion.Get()) {
        _lensTween.Kill(false);
        Engine::Handle<Engine::LensDistortion> lens = _lensDistortion;
        _lensTween = Pulse(
            [lens](float v) {
                if (Engine::LensDistortion* l = lens.Get()) l->Intensity = v;
            },
            LENS_PEAK, volume);
    }
}

}  // namespace CameraFX
