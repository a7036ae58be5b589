#pragma once
#include <optional>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Vostrel/Scripts/ReferenceValue/IntRef.h"
#include "Vostrel/Scripts/Utilities/SkyboxDetail.h"

namespace Vostrel::Scripts::Utilities {

// Gives each level its sky: before its first frame it picks the entry of
// SkyboxDetails for the current level number (level 1 the first entry,
// cycling through the list) and sets the scene's sky material and fog colour
// from it. A missing level asset, a level below 1 or an empty list leaves sky
// and fog as they are, with a warning.
class SkyboxColorController : public Engine::Component {
public:
    static constexpr const char* NO_LEVEL_WARNING =
        "The sky colour controller has no current level asset: sky and fog are left as they are";
    static constexpr const char* NO_SKIES_WARNING =
        "The sky colour controller has no sky entries: sky and fog are left as they are";
    static constexpr const char* LEVEL_BELOW_ONE_WARNING =
        "The sky colour controller got a level below 1: sky and fog are left as they are";

    Engine::Handle<ReferenceValue::IntRef> CurrentLevelRef;
    std::vector<SkyboxDetail> SkyboxDetails;

    // (level - 1) modulo the number of entries; none for a missing level
    // asset, a level below 1 or an empty list.
    std::optional<int> Index() const;

    // Authoring aid: applies the entry that level `index` selects.
    void TestOnLevel(int index);

protected:
    void OnFirstFrame() override;

private:
    std::optional<int> IndexFor(int level) const;
    void Apply(int level);
};

}  // namespace Vostrel::Scripts::Utilities
