#pragma once
#include "Engine/Core/Asset.h"

namespace Engine {

// A sound asset. Headless, only its length matters: a voice of the clip plays
// for Length seconds of real time. A negative or non-finite length reads as 0.
class AudioClip : public Asset {
public:
    AudioClip() = default;
    explicit AudioClip(float lengthSeconds) : _length(lengthSeconds) {}

    float Length() const;
    void SetLength(float seconds) { _length = seconds; }

private:
    float _length = 0.0f;
};

}  // namespace Engine
