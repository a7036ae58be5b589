// The audio stream: the playing audio sources' voices, mixed into one SDL audio device.
#pragma once
#ifndef SDL_MAIN_HANDLED
#define SDL_MAIN_HANDLED  // the program keeps its own main
#endif
#include <SDL.h>

#include <memory>
#include <mutex>
#include <vector>

namespace Engine {

class Application;

class AudioMixer {
public:
    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    ~AudioMixer();

    // Opens the audio device and starts the stream; without one the game plays silent (logged).
    void Open();
    bool IsOpen() const { return _device != 0; }
    // Brings the stream's voices in step with the application's playing audio sources.
    void Sync(Application& app);

private:
    struct PlayingVoice {
        const void* Clip = nullptr;
        double StartTime = 0;
        float Volume = 1, Pitch = 1;
        bool Loop = false;
        double Length = 0;
        double Frequency = 440;
        double Position = 0;  // seconds into the clip (tone) or clip samples (samples)
        // The clip's own sound; without it the voice plays a tone.
        std::shared_ptr<const std::vector<float>> Samples;
        int SampleRate = 0;
        bool Seen = true;
    };

    // Fills `frames` stereo frames (on the device's thread).
    void Mix(float* out, int frames);
    static void MixCallback(void* user, Uint8* stream, int bytes);

    std::mutex _lock;
    std::vector<PlayingVoice> _voices;
    int _rate = 48000;
    bool _audioInit = false;
    SDL_AudioDeviceID _device = 0;
};

}  // namespace Engine
