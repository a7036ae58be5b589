#pragma once
#include <cstdint>
#include <random>

namespace Engine {

// The application's seeded random source.
class Random {
public:
    // Both ends included.
    static float Range(float minInclusive, float maxInclusive);
    // The top is excluded; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // 0..1, both ends included.
    static float Value();
    static void Seed(std::uint32_t seed);

    struct State {
        std::mt19937 Engine{5489u};
    };
    static State& Current();
};

}  // namespace Engine
