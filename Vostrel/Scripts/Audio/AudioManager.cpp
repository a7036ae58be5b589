/*
 * PlayClip finds the instance, borrows a source from its pool, sets it up and starts it. The mute
 * state lives in application-wide storage rather than in the instance: ApplySoundSetting writes it
 * there and then passes it to the registered pool, and OnCreate reads it for a newly built pool.
 */
#include "Vostrel/Scripts/Audio/AudioManager.h"

#include <algorithm>

#include "Engine/Core/AppStatic.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"

namespace Vostrel::Scripts::Audio {
namespace {

struct MuteState {
    bool Muted = false;
};

MuteState& Mute() { return Engine::AppStatic<MuteState>(); }

}  // namespace

void AudioManager::OnCreate() {
    // A later instance removes its own object: it needs no pool.
    if (!RegisterInstance()) return;
    const int size = std::max(AudioSourcesPoolSize, 1);
    _audioSources.clear();
    _audioSources.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) _audioSources.emplace_back(Object().AddComponent<Engine::AudioSource>());
    ApplyMute(Mute().Muted);
}

void AudioManager::PlayClip(Engine::AudioClip* clip, float volume, float pitch, bool loop) {
    if (!clip) {
        Engine::Log::Error("Audio clip is null");
        return;
    }
    AudioManager* manager = Instance();
    if (!manager) return;  // the application is quitting
    Engine::AudioSource* source = manager->GetAvailableSource();
    if (!source) {
        Engine::Log::Error("AudioManager has no audio source left", manager);
        return;
    }
    // Set for one-shot plays too, because StopAudio finds its sources by comparing their clip.
    source->SetClip(clip);
    source->Volume = volume;
    source->Pitch = pitch;
    source->Loop = loop;
    if (loop) {
        source->Play();
    } else {
        source->PlayOneShot(clip);
    }
}

Engine::AudioSource* AudioManager::GetAvailableSource() {
    for (const auto& h : _audioSources) {
        Engine::AudioSource* s = h.Get();
        // The loop flag is checked on its own, so a looping source that StopAudio has stopped is
        // still passed over here.
        if (s && !s->IsPlaying() && !s->Loop) return s;
    }
    // Everything busy: the second source, or the first of a one-source pool.
    const std::size_t fallback = _audioSources.size() >= 2 ? 1 : 0;
    // An empty pool gives fallback 0, which is not below size 0, so nothing is indexed.
    if (fallback < _audioSources.size()) {
        if (Engine::AudioSource* s = _audioSources[fallback].Get()) return s;
    }
    // The fallback source may have been destroyed while others remain, so the first surviving one
    // is taken, even if it is busy.
    for (const auto& h : _audioSources) {
        if (Engine::AudioSource* s = h.Get()) return s;
    }
    return nullptr;
}

void AudioManager::StopAudio(Engine::AudioClip* clip) {
    for (const auto& h : _audioSources) {
        Engine::AudioSource* s = h.Get();
        if (s && s->Clip() == clip) s->Stop();
    }
}

void AudioManager::UpdateMute() { ApplySoundSetting(IsOn.Get()); }

void AudioManager::ApplySoundSetting(const Vostrel::Scripts::ReferenceValue::BoolRef* isOn) {
    const bool muted = isOn ? !isOn->Value() : false;
    // Stored before the instance is looked up, so a pool built during that lookup would already
    // start with the new state.
    Mute().Muted = muted;
    if (AudioManager* registered = Instance()) registered->ApplyMute(muted);
}

void AudioManager::ApplyMute(bool muted) {
    for (const auto& h : _audioSources) {
        if (Engine::AudioSource* s = h.Get()) s->Mute = muted;
    }
}

}  // namespace Vostrel::Scripts::Audio
