/*
 * Holds a sound as shared read-only samples or as a bare length, and brings samples into range on
 * the way in. The vector form of SetSamples hands over to the shared form, which stores the data
 * and the rate. Setting a length drops the samples and setting samples clears the length, so the
 * two never compete.
 */
#include "Engine/Audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

bool InRange(float s) { return std::isfinite(s) && s >= -1.0f && s <= 1.0f; }

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int sampleRate) { SetSamples(std::move(samples), sampleRate); }

AudioClip::AudioClip(std::shared_ptr<const std::vector<float>> samples, int sampleRate) {
    SetSamples(std::move(samples), sampleRate);
}

float AudioClip::Length() const {
    if (HasSamples()) return static_cast<float>(static_cast<double>(_samples->size()) / _sampleRate);
    return std::isfinite(_length) && _length > 0.0f ? _length : 0.0f;
}

void AudioClip::SetLength(float seconds) {
    _samples.reset();
    _length = seconds;
}

void AudioClip::SetSamples(std::vector<float> samples, int sampleRate) {
    for (float& s : samples) {
        // NaN fails both comparisons below, so it has to be caught first.
        if (!std::isfinite(s)) s = 0.0f;
        else if (s > 1.0f) s = 1.0f;
        else if (s < -1.0f) s = -1.0f;
    }
    SetSamples(std::make_shared<const std::vector<float>>(std::move(samples)), sampleRate);
}

void AudioClip::SetSamples(std::shared_ptr<const std::vector<float>> samples, int sampleRate) {
    // Cleared before the rate check, so a refused rate leaves nothing of the old sound to play;
    // _sampleRate keeps its former value.
    _length = 0.0f;
    _samples.reset();
    if (sampleRate < MIN_SAMPLE_RATE || sampleRate > MAX_SAMPLE_RATE) {
        Log::Error(BAD_RATE_ERROR, this);
        return;
    }
    _sampleRate = sampleRate;
    if (samples && !std::all_of(samples->begin(), samples->end(), InRange)) {
        // The vector form clamps a copy and calls back here, where it passes the test, so this
        // goes round once.
        SetSamples(std::vector<float>(*samples), sampleRate);
        return;
    }
    _samples = std::move(samples);
}

const std::vector<float>& AudioClip::Samples() const {
    static const std::vector<float> none;
    return _samples ? *_samples : none;
}

}  // namespace Engine
