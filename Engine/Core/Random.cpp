/*
 * Draws floats and integers from the one generator held in Current(), so equal seeds followed by
 * equal calls repeat the same sequence.
 */
#include "Engine/Core/Random.h"

#include "Engine/Core/AppStatic.h"

namespace Engine {

Random::State& Random::Current() { return AppStatic<State>(); }

void Random::Seed(std::uint32_t seed) { Current().Engine.seed(seed); }

float Random::Value() {
    // 24 random bits over 0..2^24 inclusive, so both 0 and 1 can come out.
    std::uniform_int_distribution<std::uint32_t> dist(0, 1u << 24);
    return static_cast<float>(dist(Current().Engine)) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = Value();
    float r = minInclusive + (maxInclusive - minInclusive) * t;
    // Rounding in the sum above could miss the upper end, so a draw of 1 returns it exactly.
    if (t >= 1.0f) r = maxInclusive;
    return r;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both bounds, hence the minus one: Range(2, 5) gives 2, 3 or 4.
    std::uniform_int_distribution<std::int64_t> dist(minInclusive, static_cast<std::int64_t>(maxExclusive) - 1);
    return static_cast<int>(dist(Current().Engine));
}

}  // namespace Engine
