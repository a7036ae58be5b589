#pragma once
#include <memory>
#include <vector>

#include "Engine/Core/Asset.h"

namespace Engine {

// A sound asset. A clip either carries its own mono samples (-1..1 at its
// sample rate) or only a length. A voice of the clip plays for Length seconds
// of real time: the samples' duration when the clip has samples, else the
// length it was given (a negative or non-finite length reads as 0). Headless
// only the length matters; the window backend plays the samples, and a tone
// for a clip without them.
class AudioClip : public Asset {
public:
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;
    static constexpr int MIN_SAMPLE_RATE = 8000;
    static constexpr int MAX_SAMPLE_RATE = 192000;
    static constexpr const char* BAD_RATE_ERROR = "Audio clip sample rate must be from 8000 to 192000";

    AudioClip() = default;
    explicit AudioClip(float lengthSeconds) : _length(lengthSeconds) {}
    explicit AudioClip(std::vector<float> samples, int sampleRate = DEFAULT_SAMPLE_RATE);
    explicit AudioClip(std::shared_ptr<const std::vector<float>> samples, int sampleRate = DEFAULT_SAMPLE_RATE);

    float Length() const;
    // Makes the clip length-only: its samples, if any, are dropped.
    void SetLength(float seconds);

    // Replaces the clip's sound. Samples are kept in -1..1 (beyond it they are
    // clamped, non-finite ones become 0). A sample rate outside
    // MIN_SAMPLE_RATE..MAX_SAMPLE_RATE logs BAD_RATE_ERROR and leaves the clip
    // silent with length 0.
    void SetSamples(std::vector<float> samples, int sampleRate = DEFAULT_SAMPLE_RATE);
    // The same over samples shared with other clips (kept as they are when
    // already in range, else the clip takes a corrected copy; none gives a
    // clip without samples).
    void SetSamples(std::shared_ptr<const std::vector<float>> samples, int sampleRate = DEFAULT_SAMPLE_RATE);

    bool HasSamples() const { return _samples && !_samples->empty(); }
    // Empty when the clip has no samples.
    const std::vector<float>& Samples() const;
    // The same samples as shared data that never changes: a voice mixed on
    // another thread keeps them alive after the clip itself is gone.
    std::shared_ptr<const std::vector<float>> SharedSamples() const { return _samples; }
    int SampleRate() const { return _sampleRate; }

private:
    float _length = 0.0f;
    std::shared_ptr<const std::vector<float>> _samples;
    int _sampleRate = DEFAULT_SAMPLE_RATE;
};

}  // namespace Engine
