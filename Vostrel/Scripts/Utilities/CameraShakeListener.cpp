/*
 * Turns a shake into two tweens on a camera's noise gains. Creation caches the noise channel,
 * enabling and disabling join and leave the sources' listener lists, and a source's shake arrives
 * in OnShake, which jumps to the peak and fades through the same two setters. The setters look the
 * channel up on every write, so a tween step after it is gone changes nothing.
 */
#include "Vostrel/Scripts/Utilities/CameraShakeListener.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Utilities {

void CameraShakeListener::OnCreate() {
    _virtualCamera = Object().GetComponent<Engine::VirtualCamera>();
    if (!_virtualCamera) {
        Engine::Log::Error(NO_VIRTUAL_CAMERA_ERROR, &Object());
        return;
    }
    _noiseChannel = _virtualCamera->Noise();
    if (!_noiseChannel) {
        Engine::Log::Error(NO_NOISE_CHANNEL_ERROR, &Object());
        return;
    }
    // A missing profile is only reported: the channel stays cached, so shakes still write its
    // gains.
    if (!_noiseChannel->Profile) Engine::Log::Error(NO_NOISE_PROFILE_ERROR, &Object());
}

// A source listed twice in Sources is joined twice here and left twice in OnDisable, where each
// call removes one entry.
void CameraShakeListener::OnEnable() {
    for (const auto& source : Sources) {
        if (CameraShakeSource* s = source.Get()) s->RegisterListener(this);
    }
}

void CameraShakeListener::OnDisable() {
    for (const auto& source : Sources) {
        if (CameraShakeSource* s = source.Get()) s->UnregisterListener(this);
    }
}

void CameraShakeListener::OnShake(float amp, float freq, float duration) {
    if (!_noiseChannel) return;
    // The peak is written right away, so it does not depend on when the tweens take their first
    // step.
    SetAmplitude(amp);
    SetFrequency(freq);
    Engine::Handle<CameraShakeListener> self(this);
    Engine::Tweens::To([amp] { return amp; },
                       [self](float v) {
                           if (CameraShakeListener* l = self.Get()) l->SetAmplitude(v);
                       },
                       0.0f, duration)
        .SetEase(Engine::Ease::OutQuad)
        .BindTo(this);
    Engine::Tweens::To([freq] { return freq; },
                       [self](float v) {
                           if (CameraShakeListener* l = self.Get()) l->SetFrequency(v);
                       },
                       0.0f, duration)
        .SetEase(Engine::Ease::OutQuad)
        .BindTo(this);
}

void CameraShakeListener::SetAmplitude(float amp) {
    if (Engine::CameraNoise* n = _noiseChannel.Get()) n->AmplitudeGain = amp;
}

void CameraShakeListener::SetFrequency(float freq) {
    if (Engine::CameraNoise* n = _noiseChannel.Get()) n->FrequencyGain = freq;
}

}  // namespace Vostrel::Scripts::Utilities
