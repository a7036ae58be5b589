#include "Vostrel/Scripts/Audio/AudioPlayer.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Core/Time.h"
#include "Vostrel/Scripts/Audio/AudioManager.h"

namespace Vostrel::Scripts::Audio {

Engine::AudioClip* AudioPlayer::Clip() const {
    if (Clips.empty()) return nullptr;
    const int index = Engine::Random::Range(0, static_cast<int>(Clips.size()));
    return Clips[static_cast<std::size_t>(index)].Get();
}

bool AudioPlayer::HasClips() const {
    if (!Clips.empty()) return true;
    Engine::Log::Error("AudioPlayer has no clips", this);
    return false;
}

void AudioPlayer::Play() {
    if (!HasClips()) return;
    if (RandomizePitch) Pitch = Engine::Random::Range(PitchMinMax.x, PitchMinMax.y);
    if (IncreasingPitch) {
        Pitch += PitchIncreasePerPlay;
        if (Pitch > MaxPitch) Pitch = MaxPitch;
        _pitchTimer = 0.0f;
    }
    AudioManager::PlayClip(Clip(), Volume, Pitch, LoopAudio);
}

void AudioPlayer::Play(float pitch) {
    if (!HasClips()) return;
    AudioManager::PlayClip(Clip(), Volume, pitch, false);
}

void AudioPlayer::Play(float vol, float pitch) {
    if (!HasClips()) return;
    AudioManager::PlayClip(Clip(), vol, pitch, false);
}

void AudioPlayer::OnFirstFrame() { _originalPitch = Pitch; }

void AudioPlayer::OnFrame() {
    _pitchTimer += Engine::Time::Delta();
    if (_pitchTimer >= PitchResetCooldown) {
        _pitchTimer = 0.0f;
        Pitch = _originalPitch;
    }
}

}  // namespace Vostrel::Scripts::Audio
