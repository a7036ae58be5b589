// The audio stream: the playing audio sources' voices, mixed into one SDL audio device.
#include "Engine/Backend/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/SampleVoice.h"
#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"

namespace Engine {
namespace {

// Hashes the name's bytes and folds the result to a whole number from 330 to 929, so a clip
// without samples sounds at the same pitch each time it plays.
double ToneFor(const std::string& name) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return 330.0 + static_cast<double>(h % 600u);
}

}  // namespace

AudioMixer::~AudioMixer() {
    // Closing the device ends the callback, which uses this object's lock and voices, so it comes
    // before they are destroyed.
    if (_device) SDL_CloseAudioDevice(_device);
    if (_audioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        _audioInit = true;
        SDL_AudioSpec want{}, have{};
        want.freq = 48000;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        want.callback = MixCallback;
        want.userdata = this;
        // The last argument allows no changes, so SDL converts for the hardware and the callback
        // gets the stereo float layout that Mix relies on.
        _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (_device) {
            // Set while the device is still paused, so no callback can run with another rate.
            _rate = have.freq;
            SDL_PauseAudioDevice(_device, 0);
        }
    }
    if (!_device) Log::Warning("Window: no audio device; the game plays silent");
}

void AudioMixer::MixCallback(void* user, Uint8* stream, int bytes) {
    // A stereo float frame takes 8 bytes: 8192 bytes are 1024 frames.
    static_cast<AudioMixer*>(user)->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float) * 2));
}

void AudioMixer::Mix(float* out, int frames) {
    // Sync changes the same list on the game's side; whichever comes second waits here.
    std::lock_guard<std::mutex> guard(_lock);
    std::fill(out, out + frames * 2, 0.0f);
    const double dt = 1.0 / _rate;
    for (PlayingVoice& v : _voices) {
        if (v.Samples) {
            // A 44100 Hz clip at pitch 1 on a 48000 Hz device steps 0.91875 samples per frame.
            SampleVoice reader{v.Samples->data(), v.Samples->size(), v.Position,
                               SampleVoice::StepFor(v.SampleRate, _rate, v.Pitch), v.Volume, v.Loop};
            reader.AddTo(out, frames, 2);
            // The reader lasts for this block only; without the copy back the next block would
            // repeat the same stretch.
            v.Position = reader.Position;
            continue;
        }
        for (int i = 0; i < frames; ++i) {
            double t = v.Position;
            // Only the local time wraps while Position keeps growing, so a looping tone repeats
            // its attack on each round.
            if (v.Loop && v.Length > 0) t = std::fmod(t, v.Length);
            if (!v.Loop && t >= v.Length) break;
            // A soft tone with a quick attack and a decay over the clip.
            const double env = std::min(1.0, t * 200.0) * (v.Loop ? 1.0 : std::max(0.0, 1.0 - t / v.Length));
            // The attack is full after 5 ms. A 2 second clip that does not loop has env 0.5 at t =
            // 1, a peak of 0.1 at volume 1.
            const float s = static_cast<float>(0.2 * env * std::sin(6.283185307 * v.Frequency * t) * v.Volume);
            out[i * 2] += s;
            out[i * 2 + 1] += s;
            v.Position += dt * v.Pitch;
        }
    }
    // Voices add up freely, so two at 0.7 and 0.6 give 1.3, cut to 1 here.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioMixer::Sync(Application& app) {
    if (!_device) return;
    std::lock_guard<std::mutex> guard(_lock);
    std::vector<PlayingVoice>& voices = _voices;
    for (PlayingVoice& v : voices) v.Seen = false;
    for (AudioSource* source : app.Running<AudioSource>()) {
        if (source->Mute) continue;
        for (const AudioSource::Voice& voice : source->ActiveVoices()) {
            AudioClip* clip = voice.Clip.Get();
            if (!clip) continue;
            // Clip and start time together identify a voice, so the same clip started later gets
            // its own entry, from Position 0.
            auto it = std::find_if(voices.begin(), voices.end(), [&](const PlayingVoice& p) {
                return p.Clip == clip && p.StartTime == voice.StartTime;
            });
            if (it == voices.end()) {
                PlayingVoice p;
                p.Clip = clip;
                p.StartTime = voice.StartTime;
                p.Length = clip->Length();
                p.Frequency = ToneFor(clip->Name());
                if (clip->HasSamples()) {
                    // Shared ownership keeps the samples alive for as long as the voice is listed.
                    p.Samples = clip->SharedSamples();
                    p.SampleRate = clip->SampleRate();
                }
                p.Loop = !voice.OneShot && source->Loop;
                voices.push_back(p);
                it = voices.end() - 1;
            }
            it->Seen = true;
            // Volume and pitch follow the source at every Sync; loop, length and tone stay as they
            // were when the voice was added.
            it->Volume = voice.Volume;
            it->Pitch = voice.Pitch;
        }
    }
    // A voice that has played out stays listed until its source drops it; erased sooner, the next
    // Sync would add it again from the start.
    std::erase_if(voices, [](const PlayingVoice& v) { return !v.Seen; });
}

}  // namespace Engine
