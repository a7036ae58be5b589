#pragma once
#include <cstdint>

namespace VostrelHaptics::Scripts {

// The named vibrations callers can ask for.
enum class HapticPreset : std::int32_t {
    LightImpact = 0,
    MediumImpact = 1,
    HeavyImpact = 2,
    Soft = 3,
    Rigid = 4,
    Success = 5,
    Warning = 6,
    Failure = 7,
};

// The member's name, or "Unknown" for a value outside 0..7.
constexpr const char* HapticPresetName(HapticPreset preset) {
    switch (preset) {
        case HapticPreset::LightImpact: return "LightImpact";
        case HapticPreset::MediumImpact: return "MediumImpact";
        case HapticPreset::HeavyImpact: return "HeavyImpact";
        case HapticPreset::Soft: return "Soft";
        case HapticPreset::Rigid: return "Rigid";
        case HapticPreset::Success: return "Success";
        case HapticPreset::Warning: return "Warning";
        case HapticPreset::Failure: return "Failure";
    }
    return "Unknown";
}

}  // namespace VostrelHaptics::Scripts
