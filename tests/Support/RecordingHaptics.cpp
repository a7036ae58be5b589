/*
 * Records each haptics call as an entry, then passes it on to the inner wrapper if there is one.
 * Every override goes through Note first, which also throws the error set for that operation, so a
 * failing call is recorded but never reaches the inner wrapper.
 */
#include "Support/RecordingHaptics.h"

#include <sstream>
#include <stdexcept>

#include "Vostrel/VostrelHaptics/Scripts/Haptics.h"

namespace TestSupport {

using VostrelHaptics::Scripts::HapticPreset;

std::shared_ptr<RecordingHaptics> RecordingHaptics::Install(
    std::shared_ptr<VostrelHaptics::Scripts::Core::IHapticsWrapper> inner) {
    auto recorder = std::make_shared<RecordingHaptics>(std::move(inner));
    // The caller gets the same recorder that is installed, so it can read the entries while the
    // code under test plays haptics.
    VostrelHaptics::Scripts::Haptics::SetCurrentWrapper(recorder);
    return recorder;
}

std::vector<std::string> RecordingHaptics::Calls() const {
    std::vector<std::string> out;
    for (const Entry& e : _entries) {
        std::ostringstream text;
        text << e.Operation;
        // Only operations with arguments get a suffix; the others read as their bare name.
        if (e.Operation == "PlayPreset") {
            text << ' ' << VostrelHaptics::Scripts::HapticPresetName(e.Preset);
        } else if (e.Operation == "PlayContinuous" || e.Operation == "UpdateContinuous") {
            text << ' ' << e.A << ' ' << e.B;
        }
        out.push_back(text.str());
    }
    return out;
}

void RecordingHaptics::Note(Entry e) {
    // The name is copied before the entry is moved into the list, since the lookup below still
    // needs it.
    const std::string op = e.Operation;
    _entries.push_back(std::move(e));
    auto it = _throws.find(op);
    if (it != _throws.end()) throw std::runtime_error(it->second);
}

void RecordingHaptics::PlayPreset(HapticPreset preset) {
    Note({"PlayPreset", preset});
    if (_inner) _inner->PlayPreset(preset);
}

void RecordingHaptics::StopContinuous() {
    Note({"StopContinuous"});
    if (_inner) _inner->StopContinuous();
}

void RecordingHaptics::PauseContinuous() {
    Note({"PauseContinuous"});
    if (_inner) _inner->PauseContinuous();
}

void RecordingHaptics::ResumeContinuous() {
    Note({"ResumeContinuous"});
    if (_inner) _inner->ResumeContinuous();
}

void RecordingHaptics::PlayContinuous(float intensity, float sharpness) {
    // The preset is only a filler to reach the two numbers that follow it in Entry; Calls leaves
    // it out for this operation.
    Note({"PlayContinuous", HapticPreset::LightImpact, intensity, sharpness});
    if (_inner) _inner->PlayContinuous(intensity, sharpness);
}

void RecordingHaptics::UpdateContinuous(float intensityMult, float sharpnessAdd) {
    Note({"UpdateContinuous", HapticPreset::LightImpact, intensityMult, sharpnessAdd});
    if (_inner) _inner->UpdateContinuous(intensityMult, sharpnessAdd);
}

void RecordingHaptics::CreateEngine() {
    Note({"CreateEngine"});
    if (_inner) _inner->CreateEngine();
}

}  // namespace TestSupport
