#pragma once

namespace Engine {

// `Count` particles at once when the playback time reaches `Time`.
struct ParticleBurst {
    float Time = 0.0f;
    int Count = 0;
};

}  // namespace Engine
