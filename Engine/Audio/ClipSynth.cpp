/*
 * Generates mono sample buffers from settings: tones, filtered noise, loopable hums and silence,
 * and also mixes and joins finished buffers. The generators check their settings first and return
 * an empty buffer through Refuse when one is out of range, with the rate tested before the limits
 * that depend on it. Tone and Noise shape their sound with Envelope, while Hum goes without so
 * that its loop has no fade. Nothing carries over from call to call, so equal settings give equal
 * samples.
 */
#include "Engine/Audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Core/Log.h"
#include "Engine/Math/MathUtil.h"

namespace Engine {
namespace {

constexpr double TAU = 2.0 * std::numbers::pi;

bool RateOk(int rate) { return rate >= AudioClip::MIN_SAMPLE_RATE && rate <= AudioClip::MAX_SAMPLE_RATE; }
bool LengthOk(float seconds) { return std::isfinite(seconds) && seconds > 0.0f && seconds <= ClipSynth::MAX_LENGTH; }
bool FrequencyOk(float hz, int rate) { return std::isfinite(hz) && hz > 0.0f && hz < 0.5f * static_cast<float>(rate); }
bool NotNegative(float v) { return std::isfinite(v) && v >= 0.0f; }

// Logs `error` and gives the empty buffer every bad setting ends in.
std::vector<float> Refuse(const char* error) {
    Log::Error(error);
    return {};
}

int SampleCount(float seconds, int rate) {
    // A length shorter than half a sample still gives one sample, so an accepted length never
    // yields an empty buffer.
    return std::max(1, Math::RoundToInt(static_cast<double>(seconds) * rate));
}

float Clamp1(double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); }

// The level at each sample of a sound `count` samples long.
class Envelope {
public:
    Envelope(int count, float attack, float decay, int rate) : _last(count - 1) {
        _attack = static_cast<double>(attack) * rate;
        _decay = static_cast<double>(decay) * rate;
        const double both = _attack + _decay;
        // When attack and decay together outlast the sound, both shrink by the same factor and
        // keep their proportion. With _last 8000 at rate 8000, an attack of 1 s and a decay of 3 s
        // add up to 32000, so k is 0.25 and they become 2000 and 6000 samples.
        if (both > _last && both > 0.0) {
            const double k = _last / both;
            _attack *= k;
            _decay *= k;
        }
    }
    double At(int i) const {
        double level = 1.0;
        if (_attack > 0.0) level = std::min(1.0, i / _attack);
        if (_decay > 0.0) {
            const double left = static_cast<double>(_last - i);
            // The fall is squared: with half the decay left the level is 0.25, and the last sample
            // reaches 0.
            if (left < _decay) level *= (left / _decay) * (left / _decay);
        }
        return level;
    }

private:
    double _last;
    double _attack = 0.0;
    double _decay = 0.0;
};

double WaveAt(ClipSynth::Wave shape, double phase) {
    switch (shape) {
        case ClipSynth::Wave::Triangle: {
            // The quarter-turn shift makes the triangle start at 0 and rise as the sine does:
            // phase 0 gives 0, 0.25 gives 1 and 0.75 gives -1.
            double p = phase + 0.25;
            p -= std::floor(p);
            return 1.0 - 4.0 * std::abs(p - 0.5);
        }
        case ClipSynth::Wave::Square: {
            // Dividing by tanh(4) brings the peak of the rounded square back to 1.
            static const double norm = std::tanh(4.0);
            return std::tanh(4.0 * std::sin(TAU * phase)) / norm;
        }
        case ClipSynth::Wave::Sine:
            break;
    }
    return std::sin(TAU * phase);
}

// A small generator of its own, so noise depends on nothing but its seed.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : _state((seed * 2654435761u) ^ 0x9E3779B9u) {
        // The shifts in Next turn 0 into 0 for good, so that state must not occur.
        if (_state == 0) _state = 1;
    }
    // -1..1
    double Next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The top 24 bits give 0 to 16777215, hence values from -1 up to just under 1.
        return static_cast<double>(_state >> 8) / 8388608.0 - 1.0;
    }

private:
    std::uint32_t _state;
};

// One-pole smoothing factor for a cut-off; 0 when the filter is left open.
double PoleFor(float hz, int rate) {
    if (hz <= 0.0f || hz >= 0.5f * static_cast<float>(rate)) return 0.0;
    // 1000 Hz at a rate of 48000 gives about 0.123, the share of the gap to the input that is
    // closed at each sample.
    return 1.0 - std::exp(-TAU * hz / rate);
}

}  // namespace

std::vector<float> ClipSynth::Tone(const ToneSettings& s) {
    if (!RateOk(s.SampleRate)) return Refuse(BAD_RATE_ERROR);
    if (!LengthOk(s.Length)) return Refuse(BAD_LENGTH_ERROR);
    if (!FrequencyOk(s.Frequency, s.SampleRate) || !(s.SlideTo == 0.0f || FrequencyOk(s.SlideTo, s.SampleRate))) {
        return Refuse(BAD_FREQUENCY_ERROR);
    }
    if (!NotNegative(s.Attack) || !NotNegative(s.Decay) || !NotNegative(s.Volume)) return Refuse(BAD_SETTING_ERROR);

    const int count = SampleCount(s.Length, s.SampleRate);
    const Envelope envelope(count, s.Attack, s.Decay, s.SampleRate);
    const double from = s.Frequency;
    const double ratio = s.SlideTo > 0.0f ? s.SlideTo / from : 1.0;
    std::vector<float> out(static_cast<std::size_t>(count));
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        out[static_cast<std::size_t>(i)] = Clamp1(s.Volume * envelope.At(i) * WaveAt(s.Shape, phase));
        const double along = count > 1 ? static_cast<double>(i) / (count - 1) : 0.0;
        // The pitch slides by equal ratios: from 440 to 880 Hz it passes about 622 halfway. Adding
        // up the phase step by step keeps the wave unbroken as the frequency changes.
        const double hz = ratio == 1.0 ? from : from * std::pow(ratio, along);
        phase += hz / s.SampleRate;
        phase -= std::floor(phase);
    }
    return out;
}

std::vector<float> ClipSynth::Noise(const NoiseSettings& s) {
    if (!RateOk(s.SampleRate)) return Refuse(BAD_RATE_ERROR);
    if (!LengthOk(s.Length)) return Refuse(BAD_LENGTH_ERROR);
    if (!NotNegative(s.LowPass) || !NotNegative(s.HighPass) || !NotNegative(s.Attack) || !NotNegative(s.Decay) ||
        !NotNegative(s.Volume)) {
        return Refuse(BAD_SETTING_ERROR);
    }

    const int count = SampleCount(s.Length, s.SampleRate);
    const double low = PoleFor(s.LowPass, s.SampleRate);
    const double high = PoleFor(s.HighPass, s.SampleRate);
    NoiseSource source(s.Seed);
    std::vector<double> filtered(static_cast<std::size_t>(count));
    double lowState = 0.0, highState = 0.0, peak = 0.0;
    for (double& v : filtered) {
        double x = source.Next();
        if (low > 0.0) x = lowState += low * (x - lowState);
        if (high > 0.0) {
            highState += high * (x - highState);
            x -= highState;
        }
        v = x;
        peak = std::max(peak, std::abs(x));
    }
    // The peak is known only after the whole buffer is filtered, hence two passes. It is measured
    // before the envelope, so the loudest output can fall below Volume.
    const double scale = peak > 0.0 ? s.Volume / peak : 0.0;
    const Envelope envelope(count, s.Attack, s.Decay, s.SampleRate);
    std::vector<float> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        out[at] = Clamp1(filtered[at] * scale * envelope.At(i));
    }
    return out;
}

std::vector<float> ClipSynth::Hum(const HumSettings& s) {
    if (!RateOk(s.SampleRate)) return Refuse(BAD_RATE_ERROR);
    if (!LengthOk(s.Length)) return Refuse(BAD_LENGTH_ERROR);
    if (!FrequencyOk(s.Frequency, s.SampleRate)) return Refuse(BAD_FREQUENCY_ERROR);
    if (!NotNegative(s.Wobble) || s.Wobble > 1.0f || !NotNegative(s.WobbleRate) || !NotNegative(s.Volume)) {
        return Refuse(BAD_SETTING_ERROR);
    }

    const int count = std::max(2, SampleCount(s.Length, s.SampleRate));
    const auto n = static_cast<std::uint64_t>(count);
    // Whole cycles per loop, so every part of the sound ends where it began.
    const auto cycles = static_cast<std::uint64_t>(
        std::max(1, Math::RoundToInt(static_cast<double>(s.Frequency) * count / s.SampleRate)));
    // Whole sways keep the loop's ends level with each other. A slow rate may round to 0, which
    // leaves the level steady at 1.
    const auto sways = static_cast<std::uint64_t>(
        std::max(0, Math::RoundToInt(static_cast<double>(s.WobbleRate) * count / s.SampleRate)));
    std::size_t heard = 0;  // harmonics below half the sample rate
    double norm = 0.0;
    for (float strength : s.Harmonics) {
        // A NaN strength would make norm NaN, which slips past the norm <= 0 test below.
        if (!std::isfinite(strength)) return Refuse(BAD_HARMONICS_ERROR);
    }
    while (heard < s.Harmonics.size() && 2 * (heard + 1) * cycles < n) norm += std::abs(s.Harmonics[heard++]);
    if (norm <= 0.0) return Refuse(BAD_HARMONICS_ERROR);

    std::vector<float> out(n);
    for (std::uint64_t i = 0; i < n; ++i) {
        double v = 0.0;
        for (std::size_t k = 0; k < heard; ++k) {
            // Taking the remainder in integers keeps the angle precise late in the loop and would
            // make sample n equal sample 0. The product needs 64 bits: with 192000 samples it can
            // near 1.8e10.
            const std::uint64_t turns = ((k + 1) * cycles * i) % n;
            v += s.Harmonics[k] * std::sin(TAU * static_cast<double>(turns) / count + 0.9 * static_cast<double>(k));
        }
        const double sway = 1.0 - s.Wobble * 0.5 * (1.0 - std::cos(TAU * static_cast<double>((sways * i) % n) / count));
        out[i] = Clamp1(s.Volume * sway * v / norm);
    }
    return out;
}

std::vector<float> ClipSynth::Silence(float seconds, int sampleRate) {
    if (!RateOk(sampleRate)) return Refuse(BAD_RATE_ERROR);
    // Tested before LengthOk, which rejects 0, so a silence of no length is a valid request and
    // logs nothing.
    if (seconds == 0.0f) return {};
    if (!LengthOk(seconds)) return Refuse(BAD_LENGTH_ERROR);
    return std::vector<float>(static_cast<std::size_t>(SampleCount(seconds, sampleRate)), 0.0f);
}

std::vector<float> ClipSynth::Mix(const std::vector<Layer>& layers, int sampleRate) {
    if (!RateOk(sampleRate)) return Refuse(BAD_RATE_ERROR);
    std::vector<std::size_t> starts;
    std::size_t count = 0;
    for (const Layer& layer : layers) {
        const bool startOk = std::isfinite(layer.Start) && layer.Start >= 0.0f && layer.Start <= MAX_LENGTH;
        if (!startOk || !std::isfinite(layer.Gain)) {
            return Refuse(BAD_LAYER_ERROR);
        }
        starts.push_back(static_cast<std::size_t>(Math::RoundToInt(static_cast<double>(layer.Start) * sampleRate)));
        // The furthest end sets the length: at rate 8000, 6000 samples starting at 0.5 s end at
        // 10000. The rate only places the starts; samples are not resampled.
        count = std::max(count, starts.back() + layer.Samples.size());
    }
    std::vector<double> sum(count, 0.0);
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const Layer& layer = layers[l];
        for (std::size_t i = 0; i < layer.Samples.size(); ++i) sum[starts[l] + i] += layer.Gain * layer.Samples[i];
    }
    std::vector<float> out(count);
    // Clamped once at the end: 0.8 + 0.6 - 0.5 gives 0.9, while clamping after each layer would
    // give 0.5.
    for (std::size_t i = 0; i < count; ++i) out[i] = Clamp1(sum[i]);
    return out;
}

// Parts carry no rate of their own, so the caller must pass buffers made at the same one; an empty
// part adds nothing.
std::vector<float> ClipSynth::Concat(const std::vector<std::vector<float>>& parts) {
    std::size_t count = 0;
    for (const auto& part : parts) count += part.size();
    std::vector<float> out;
    out.reserve(count);
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace Engine
