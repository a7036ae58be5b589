#pragma once
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"

namespace Engine {

// Plays clips on its scene object. A source has one main voice (Play) and any
// number of one-shot voices (PlayOneShot) that overlap it and each other.
// A voice plays until its clip's length of real time has passed (the pitch
// does not change that), the main voice for good while the source loops. A
// voice whose clip was destroyed is silent. Headless there is no sound: the
// source keeps its state and callers read it; the window backend plays the
// voices.
class AudioSource : public Component {
public:
    float Volume = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool Mute = false;

    struct Voice {
        Handle<AudioClip> Clip;
        float Volume = 1.0f;    // the source volume times the one-shot's scale
        float Pitch = 1.0f;
        double StartTime = 0;   // real time
        bool OneShot = false;
    };

    // The clip of the main voice; a destroyed clip reads as absent.
    AudioClip* Clip() const { return _clip.Get(); }
    // Giving the source another clip ends its main voice (one-shots go on).
    void SetClip(AudioClip* clip);

    // Starts the main voice from the beginning of Clip (nothing without a clip).
    void Play();
    // Adds a voice of `clip` at Volume x volumeScale. Without a clip: error
    // "PlayOneShot was called without an audio clip".
    void PlayOneShot(AudioClip* clip, float volumeScale = 1.0f);
    // Ends every voice.
    void Stop();
    // True while any voice plays.
    bool IsPlaying() const;
    // The voices that are playing now, main voice first.
    std::vector<Voice> ActiveVoices() const;

protected:
    void OnDisable() override;

private:
    bool MainPlaying(double now) const;
    static bool VoicePlaying(const Voice& v, double now);
    void Prune();

    Handle<AudioClip> _clip;
    bool _mainActive = false;
    bool _mainLooping = false;  // looping as it was started
    Voice _main;
    std::vector<Voice> _oneShots;
};

}  // namespace Engine
