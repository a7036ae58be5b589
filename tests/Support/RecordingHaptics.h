#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Vostrel/VostrelHaptics/Scripts/Core/IHapticsWrapper.h"

namespace TestSupport {

// A haptics wrapper that records every call and forwards it to an optional
// inner wrapper. Calls read "PlayPreset Soft", "PlayContinuous 0.5 1",
// "UpdateContinuous 2 0.25", "StopContinuous", "PauseContinuous",
// "ResumeContinuous", "CreateEngine" (numbers as the stream prints them).
class RecordingHaptics final : public VostrelHaptics::Scripts::Core::IHapticsWrapper {
public:
    struct Entry {
        std::string Operation;
        VostrelHaptics::Scripts::HapticPreset Preset = VostrelHaptics::Scripts::HapticPreset::LightImpact;
        float A = 0.0f;  // intensity or multiplier
        float B = 0.0f;  // sharpness or addend
    };

    explicit RecordingHaptics(std::shared_ptr<VostrelHaptics::Scripts::Core::IHapticsWrapper> inner = nullptr)
        : _inner(std::move(inner)) {}

    // Makes one and installs it as the facade's wrapper.
    static std::shared_ptr<RecordingHaptics> Install(
        std::shared_ptr<VostrelHaptics::Scripts::Core::IHapticsWrapper> inner = nullptr);

    // The named operation (e.g. "PlayContinuous") throws std::runtime_error(message)
    // after it was recorded.
    void ThrowOn(const std::string& operation, const std::string& message) { _throws[operation] = message; }
    void ClearThrows() { _throws.clear(); }

    const std::vector<Entry>& Entries() const { return _entries; }
    std::vector<std::string> Calls() const;
    void Clear() { _entries.clear(); }

    void PlayPreset(VostrelHaptics::Scripts::HapticPreset preset) override;
    void StopContinuous() override;
    void PauseContinuous() override;
    void ResumeContinuous() override;
    void PlayContinuous(float intensity, float sharpness) override;
    void UpdateContinuous(float intensityMult, float sharpnessAdd) override;
    void CreateEngine() override;

private:
    void Note(Entry e);

    std::shared_ptr<VostrelHaptics::Scripts::Core::IHapticsWrapper> _inner;
    std::vector<Entry> _entries;
    std::map<std::string, std::string> _throws;
};

}  // namespace TestSupport
