#include "Vostrel/Scripts/Audio/AudioPlayer.h"

#include <cmath>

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
    WatchCooldownIfNeeded();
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

// The cooldown has work while the pitch is off its start value, and always
// for a player whose random pitch does not restart the timer (a later play
// falls back on the running timer's beat). Otherwise a falling back would
// change nothing, so the player is off the per-frame stage until a play
// moves its pitch.
bool AudioPlayer::CooldownHasWork() const { return Pitch != _originalPitch || (RandomizePitch && !IncreasingPitch); }

void AudioPlayer::WatchCooldownIfNeeded() {
    if (FrameHandlerWanted() || !CooldownHasWork()) return;
    // The timer ran on while nobody watched it: take up its beat again.
    const float elapsed = static_cast<float>(Engine::Time::GameTime() - _idleSince) + _pitchTimer;
    _pitchTimer = PitchResetCooldown > 0.0f ? std::fmod(elapsed, PitchResetCooldown) : 0.0f;
    if (IncreasingPitch) _pitchTimer = 0.0f;
    SetFrameHandlerWanted(true);
}

void AudioPlayer::OnFirstFrame() {
    _originalPitch = Pitch;
    if (!CooldownHasWork()) {
        _idleSince = Engine::Time::GameTime();
        SetFrameHandlerWanted(false);
    }
}

void AudioPlayer::OnFrame() {
    _pitchTimer += Engine::Time::Delta();
    if (_pitchTimer >= PitchResetCooldown) {
        _pitchTimer = 0.0f;
        Pitch = _originalPitch;
    }
    if (!CooldownHasWork()) {
        _idleSince = Engine::Time::GameTime();
        SetFrameHandlerWanted(false);
    }
}

}  // namespace Vostrel::Scripts::Audio
