#pragma once
#include <array>
#include <cstdint>

#include "Engine/Core/Component.h"

namespace Vostrel::VostrelHaptics::Plugins::Android {

// The vibration of each preset. Only the static tables are used; nothing
// attaches this component.
//
// One-shots: a duration in milliseconds and an amplitude on the platform's
// 1..255 scale. Waveforms: timings in milliseconds and one amplitude per timing.
class AndroidHapticPresets : public Engine::Component {
public:
    static constexpr std::int64_t lightImpactDuration = 40;
    static constexpr std::int32_t lightImpactAmplitude = 40;
    static constexpr std::int64_t mediumImpactDuration = 75;
    static constexpr std::int32_t mediumImpactAmplitude = 120;
    static constexpr std::int64_t heavyImpactDuration = 90;
    static constexpr std::int32_t heavyImpactAmplitude = 255;
    static constexpr std::int64_t softImpactDuration = 60;
    static constexpr std::int32_t softImpactAmplitude = 60;
    static constexpr std::int64_t rigidImpactDuration = 30;
    static constexpr std::int32_t rigidImpactAmplitude = 255;

    static constexpr std::array<std::int64_t, 4> successPatternDuration{30, 140, 30, 140};
    static constexpr std::array<std::int32_t, 4> successPatternAmplitude{20, 75, 20, 75};
    static constexpr std::array<std::int64_t, 6> warningPatternDuration{50, 100, 50, 100, 50, 100};
    static constexpr std::array<std::int32_t, 6> warningPatternAmplitude{60, 200, 60, 200, 60, 200};
    static constexpr std::array<std::int64_t, 4> failurePatternDuration{50, 500, 50, 500};
    static constexpr std::array<std::int32_t, 4> failurePatternAmplitude{50, 150, 50, 150};
};

}  // namespace Vostrel::VostrelHaptics::Plugins::Android
