#pragma once
#include "Engine/Math/Color.h"

namespace Vostrel::Scripts::Utilities {

// The UI kit's palette: nine opaque colours. Blue is the base colour of
// buttons and of every colouring component.
class VostrelColors {
public:
    static constexpr Engine::Color Blue() { return {0.2156863f, 0.4470588f, 1.0f, 1.0f}; }
    static constexpr Engine::Color Green() { return {0.402f, 0.812f, 0.0f, 1.0f}; }
    static constexpr Engine::Color Purple() { return {0.5749487f, 0.1745283f, 1.0f, 1.0f}; }
    static constexpr Engine::Color Orange() { return {1.0f, 0.598f, 0.0f, 1.0f}; }
    static constexpr Engine::Color Red() { return {0.8156863f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Engine::Color Pink() { return {1.0f, 0.0f, 0.4313726f, 1.0f}; }
    static constexpr Engine::Color Turquoise() { return {0.1803922f, 0.7686275f, 0.7137255f, 1.0f}; }
    static constexpr Engine::Color DarkGrey() { return {0.189f, 0.201f, 0.245f, 1.0f}; }
    static constexpr Engine::Color LightGrey() { return {0.782f, 0.806f, 0.887f, 1.0f}; }
};

}  // namespace Vostrel::Scripts::Utilities
