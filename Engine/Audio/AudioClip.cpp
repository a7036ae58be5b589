#include "Engine/Audio/AudioClip.h"

#include <cmath>

namespace Engine {

float AudioClip::Length() const { return std::isfinite(_length) && _length > 0.0f ? _length : 0.0f; }

}  // namespace Engine
