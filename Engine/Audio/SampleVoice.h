#pragma once
#include <cmath>
#include <cstddef>

#include "Engine/Math/MathUtil.h"

namespace Engine {

// One voice of a clip with samples, read at its own pace into a mix (the
// window's mixer reads every playing voice through this). Position counts
// clip samples from the clip's start; a fraction reads between two samples.
// Step is the number of clip samples that pass per output frame. The voice
// never reads outside its samples, whatever Position, Step or Gain hold.
struct SampleVoice {
    const float* Samples = nullptr;
    std::size_t Count = 0;
    double Position = 0;
    double Step = 1;
    float Gain = 1;
    bool Loop = false;

    // Clip samples per output frame for a clip recorded at clipRate, played
    // out at outRate with this pitch. A pitch or rate that is not a positive
    // number gives 0: such a voice plays nothing.
    static double StepFor(int clipRate, int outRate, float pitch) {
        if (clipRate <= 0 || outRate <= 0 || !std::isfinite(pitch) || pitch <= 0.0f) return 0.0;
        return static_cast<double>(pitch) * clipRate / outRate;
    }

    // True while the voice has something left to play.
    bool Playing() const {
        if (!Samples || Count == 0 || !(Step > 0.0) || !std::isfinite(Step)) return false;
        return Loop || (Position >= 0.0 && Position < static_cast<double>(Count));
    }

    // The clip at Position, linear between neighbouring samples. Past the last
    // sample it reads towards the first one when looping, towards silence
    // otherwise; outside the clip it reads silence.
    float Read() const {
        if (!Samples || Count == 0 || !(Position >= 0.0) || Position >= static_cast<double>(Count)) return 0.0f;
        const auto i = static_cast<std::size_t>(Math::CheckedToInt64(Position));
        if (i >= Count) return 0.0f;
        const float frac = static_cast<float>(Position - static_cast<double>(i));
        const float a = Samples[i];
        const float b = i + 1 < Count ? Samples[i + 1] : (Loop ? Samples[0] : 0.0f);
        return a + (b - a) * frac;
    }

    // Adds up to `frames` frames of the voice to `out` (interleaved, `channels`
    // channels, the same value on each), advancing Position. Returns the
    // frames written: fewer than asked once a voice that does not loop has
    // reached its end, 0 for a voice that plays nothing. A gain that is not a
    // finite number counts as silence (the voice still moves on).
    int AddTo(float* out, int frames, int channels) {
        if (!Playing() || !out || frames <= 0 || channels <= 0) return 0;
        const float gain = std::isfinite(Gain) ? Gain : 0.0f;
        const double count = static_cast<double>(Count);
        if (Loop && !(Position >= 0.0 && Position < count)) Position = Wrap(Position, count);
        int written = 0;
        for (; written < frames; ++written) {
            if (!Loop && Position >= count) break;
            const float s = Read() * gain;
            float* frame = out + static_cast<std::size_t>(written) * static_cast<std::size_t>(channels);
            for (int c = 0; c < channels; ++c) frame[c] += s;
            Position += Step;
            if (Loop && Position >= count) Position = Wrap(Position, count);
        }
        return written;
    }

private:
    static double Wrap(double position, double count) {
        const double p = std::fmod(position, count);
        if (!(p >= 0.0)) return p < 0.0 ? p + count : 0.0;  // NaN starts over
        return p < count ? p : 0.0;
    }
};

}  // namespace Engine
