#pragma once
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Math/Vector2.h"

namespace Vostrel::Scripts::Audio {

// Plays one of its clips through the AudioManager with some variety: a random
// pitch, or a pitch that rises with each play and falls back after a pause
// (measured in game time). The cooldown is watched each frame only while it
// has something to do (see CooldownHasWork); Pitch is meant to be set by
// scene data and by Play.
class AudioPlayer : public Engine::Component {
public:
    std::vector<Engine::Handle<Engine::AudioClip>> Clips;
    float Pitch = 1.0f;
    float Volume = 1.0f;
    bool LoopAudio = false;
    bool IncreasingPitch = false;
    bool RandomizePitch = false;
    Engine::Vector2 PitchMinMax;  // x: lowest, y: highest random pitch
    float MaxPitch = 0.0f;
    float PitchIncreasePerPlay = 0.0f;
    float PitchResetCooldown = 0.0f;

    // A clip drawn anew from Clips on every read; nullptr when Clips is empty.
    Engine::AudioClip* Clip() const;

    // Pitch variation, then a play at Volume and Pitch (looping with LoopAudio).
    // A player without clips logs the error "AudioPlayer has no clips" and plays nothing.
    void Play();
    // A single play at the given pitch; Pitch is left alone.
    void Play(float pitch);
    void Play(float vol, float pitch);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    bool HasClips() const;
    bool CooldownHasWork() const;
    void WatchCooldownIfNeeded();

    float _pitchTimer = 0.0f;
    float _originalPitch = 0.0f;
    double _idleSince = 0.0;  // game time when the cooldown was last left unwatched
};

}  // namespace Vostrel::Scripts::Audio
