/*
 * Translates a part record to and from its JSON object, storing the category by name so that the
 * save does not depend on the enumeration's numbers.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectSaveData.h"

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Save/SaveStore.h"

namespace PhysicsMergeSystem {

void WriteSaveJson(const MergableObjectSaveData& record, nlohmann::ordered_json& out) {
    const std::string_view name = CategoryName(record.Category);
    if (name.empty()) {
        const int value = static_cast<int>(record.Category);
        Engine::Log::Error("Unknown part category: " + std::to_string(value));
        out["Category"] = value;
    } else {
        out["Category"] = std::string(name);
    }
    out["Level"] = record.Level;
}

bool ReadSaveJson(const nlohmann::json& in, MergableObjectSaveData& inOut) {
    // Fills a copy, so a failed read leaves the caller's record whole: a valid "Wheel" followed by
    // a bad level does not change its category.
    MergableObjectSaveData read = inOut;
    if (auto it = in.find("Category"); it != in.end()) {
        // get_ref throws on a value that is not a string, so the type is checked first.
        if (!it->is_string()) return false;
        const std::optional<MergableObjectCategory> category = CategoryFromName(it->get_ref<const std::string&>());
        if (!category) return false;
        read.Category = *category;
    }
    if (auto it = in.find("Level"); it != in.end()) {
        const std::optional<int> level = Engine::SaveStore::JsonToInt(*it);
        if (!level) return false;
        read.Level = *level;
    }
    inOut = read;
    return true;
}

}  // namespace PhysicsMergeSystem
