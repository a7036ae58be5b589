/*
 * Turns a level number into a list position and hands that entry's material and fog colour to the
 * render settings. The first frame and TestOnLevel both go through Apply, which checks, warns and
 * writes; Index only reports the position. Both rely on IndexFor for the arithmetic.
 */
#include "Vostrel/Scripts/Utilities/SkyboxColorController.h"

#include <cstdint>

#include "Engine/Core/Log.h"
#include "Engine/Render/RenderSettings.h"

namespace Vostrel::Scripts::Utilities {

std::optional<int> SkyboxColorController::IndexFor(int level) const {
    if (level < 1 || SkyboxDetails.empty()) return std::nullopt;
    // level - 1 is never negative here, so it cannot overflow.
    const auto count = static_cast<std::uint64_t>(SkyboxDetails.size());
    // With 3 entries, levels 1, 2, 3 and 4 give 0, 1, 2 and 0.
    return static_cast<int>(static_cast<std::uint64_t>(level - 1) % count);
}

std::optional<int> SkyboxColorController::Index() const {
    const ReferenceValue::IntRef* level = CurrentLevelRef.Get();
    if (!level) return std::nullopt;
    return IndexFor(level->Value());
}

void SkyboxColorController::OnFirstFrame() {
    const ReferenceValue::IntRef* level = CurrentLevelRef.Get();
    if (!level) {
        Engine::Log::Warning(NO_LEVEL_WARNING, this);
        return;
    }
    Apply(level->Value());
}

void SkyboxColorController::TestOnLevel(int index) { Apply(index); }

void SkyboxColorController::Apply(int level) {
    // IndexFor returns none for an empty list as well, so this case is tested first; after it,
    // none can only mean a level below 1, and each warning names the right cause.
    if (SkyboxDetails.empty()) {
        Engine::Log::Warning(NO_SKIES_WARNING, this);
        return;
    }
    const std::optional<int> i = IndexFor(level);
    if (!i) {
        Engine::Log::Warning(LEVEL_BELOW_ONE_WARNING, this);
        return;
    }
    const SkyboxDetail& sky = SkyboxDetails[static_cast<std::size_t>(*i)];
    Engine::RenderSettings::SetSkyboxMaterial(sky.SkyboxMaterial.Get());
    Engine::RenderSettings::SetFogColor(sky.FogColor);
}

}  // namespace Vostrel::Scripts::Utilities
