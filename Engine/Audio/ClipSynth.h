#pragma once
#include <cstdint>
#include <vector>

#include "Engine/Audio/AudioClip.h"

namespace Engine {

// Small deterministic generators of mono sound for clips built in code. A
// buffer holds samples in -1..1 at the sample rate its settings name; the
// same settings give the same samples on every run. Settings that are not
// usable numbers (a length, frequency, rate, time or level that is negative,
// NaN or out of range) give an empty buffer and log one of the errors below.
//
// Envelopes: a sound rises linearly from silence to its level over Attack
// seconds and falls to silence over the last Decay seconds (a quadratic fall,
// reaching 0 exactly at the last sample). Where Attack and Decay together are
// longer than the sound they are shortened in proportion. An Attack or Decay
// of 0 leaves that end at full level.
class ClipSynth {
public:
    static constexpr float MAX_LENGTH = 60.0f;  // seconds
    static constexpr const char* BAD_LENGTH_ERROR = "Synth length must be above 0 and at most 60 seconds";
    static constexpr const char* BAD_FREQUENCY_ERROR = "Synth frequency must be above 0 and below half the sample rate";
    static constexpr const char* BAD_RATE_ERROR = "Synth sample rate must be from 8000 to 192000";
    static constexpr const char* BAD_SETTING_ERROR = "Synth times, filters and levels must be finite and not negative";
    static constexpr const char* BAD_HARMONICS_ERROR = "Synth hum needs finite harmonic strengths, not all 0";
    static constexpr const char* BAD_LAYER_ERROR = "Synth layer must start from 0 to 60 seconds with a finite gain";

    enum class Wave { Sine, Triangle, Square };

    struct ToneSettings {
        float Frequency = 440.0f;  // Hz at the start
        float SlideTo = 0.0f;      // Hz at the end, gliding evenly in pitch; 0 keeps Frequency
        float Length = 0.2f;       // seconds
        float Attack = 0.005f;
        float Decay = 0.15f;
        float Volume = 0.5f;       // peak level, 0..1
        Wave Shape = Wave::Sine;   // Square is rounded off, not a hard edge
        int SampleRate = AudioClip::DEFAULT_SAMPLE_RATE;
    };

    // White noise through a one-pole low-pass and high-pass filter, brought to
    // Volume at its loudest, then shaped by the envelope.
    struct NoiseSettings {
        float Length = 0.3f;
        std::uint32_t Seed = 1;
        float LowPass = 4000.0f;  // Hz; 0 leaves the top open
        float HighPass = 0.0f;    // Hz; 0 leaves the bottom open
        float Attack = 0.002f;
        float Decay = 0.25f;
        float Volume = 0.5f;
        int SampleRate = AudioClip::DEFAULT_SAMPLE_RATE;
    };

    // A steady hum meant to loop: harmonics of Frequency with the given
    // strengths (the first is the fundamental), its level swaying by Wobble
    // (0..1 of the level) WobbleRate times a second. Frequency and WobbleRate
    // are rounded to whole cycles of the loop (a fundamental of at least one
    // cycle), so the sample after the last would be the first one again: the
    // loop has no seam. Harmonics at or above half the sample rate are left out.
    struct HumSettings {
        float Frequency = 60.0f;
        std::vector<float> Harmonics{1.0f, 0.5f, 0.3f, 0.15f};
        float Length = 1.0f;
        float Wobble = 0.15f;
        float WobbleRate = 8.0f;
        float Volume = 0.4f;
        int SampleRate = AudioClip::DEFAULT_SAMPLE_RATE;
    };

    // A buffer placed into a mix: from Start seconds, scaled by Gain.
    struct Layer {
        std::vector<float> Samples;
        float Start = 0.0f;
        float Gain = 1.0f;
    };

    static std::vector<float> Tone(const ToneSettings& settings);
    static std::vector<float> Noise(const NoiseSettings& settings);
    static std::vector<float> Hum(const HumSettings& settings);
    // Zeros for `seconds` (0 gives an empty buffer without an error).
    static std::vector<float> Silence(float seconds, int sampleRate = AudioClip::DEFAULT_SAMPLE_RATE);
    // The layers summed, as long as the one that ends last, clamped to -1..1.
    static std::vector<float> Mix(const std::vector<Layer>& layers, int sampleRate = AudioClip::DEFAULT_SAMPLE_RATE);
    // The parts one after another.
    static std::vector<float> Concat(const std::vector<std::vector<float>>& parts);
};

}  // namespace Engine
