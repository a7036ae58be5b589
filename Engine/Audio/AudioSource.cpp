/*
 * Works out which voices of a source are playing by comparing their start times with the real-time
 * clock. Play and PlayOneShot copy the volume and pitch of the moment into a Voice, so later
 * changes to the source do not alter a stored voice. Ended voices can stay stored until the next
 * start or Stop, so readers must go through IsPlaying or ActiveVoices.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Core/Time.h"

namespace Engine {

void AudioSource::SetClip(AudioClip* clip) {
    if (_clip.Get() != clip) _mainActive = false;
    _clip = clip;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source", this);
        return;
    }
    Prune();
    AudioClip* clip = _clip.Get();
    if (!clip) {
        _mainActive = false;
        return;
    }
    _main = Voice{_clip, Volume, Pitch, Time::RealTime(), false};
    _mainActive = true;
    _mainLooping = Loop;
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Error("PlayOneShot was called without an audio clip", this);
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play a disabled audio source", this);
        return;
    }
    Prune();
    _oneShots.push_back(Voice{clip, Volume * volumeScale, Pitch, Time::RealTime(), true});
}

void AudioSource::Stop() {
    _mainActive = false;
    _oneShots.clear();
}

bool AudioSource::VoicePlaying(const Voice& v, double now) {
    const AudioClip* clip = v.Clip.Get();
    // A 2 s clip started at 10.0 still plays at 11.9 and has ended at 12.0.
    return clip && now - v.StartTime < static_cast<double>(clip->Length());
}

bool AudioSource::MainPlaying(double now) const {
    if (!_mainActive || !_main.Clip.Get()) return false;
    // Both flags must hold: turning Loop on midway does not make the voice loop, and turning it
    // off ends at once a voice that has already outlasted its clip.
    if (_mainLooping && Loop) return true;
    return VoicePlaying(_main, now);
}

bool AudioSource::IsPlaying() const {
    const double now = Time::RealTime();
    if (MainPlaying(now)) return true;
    return std::any_of(_oneShots.begin(), _oneShots.end(), [now](const Voice& v) { return VoicePlaying(v, now); });
}

std::vector<AudioSource::Voice> AudioSource::ActiveVoices() const {
    const double now = Time::RealTime();
    std::vector<Voice> out;
    if (MainPlaying(now)) out.push_back(_main);
    for (const Voice& v : _oneShots) {
        if (VoicePlaying(v, now)) out.push_back(v);
    }
    return out;
}

// Runs at each successful start; without it a source that fires many one-shots would keep
// gathering ended voices.
void AudioSource::Prune() {
    const double now = Time::RealTime();
    if (!MainPlaying(now)) _mainActive = false;
    _oneShots.erase(std::remove_if(_oneShots.begin(), _oneShots.end(),
                                   [now](const Voice& v) { return !VoicePlaying(v, now); }),
                    _oneShots.end());
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
