#pragma once
#include <nlohmann/json.hpp>

#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"

namespace PhysicsMergeSystem {

// The saved part record of the table list and of each car slot:
// {"Category":"Wheel","Level":3}. Level -1 marks an empty car slot.
struct MergableObjectSaveData {
    MergableObjectCategory Category = MergableObjectCategory::Body;
    int Level = 0;

    MergableObjectSaveData() = default;
    MergableObjectSaveData(int level, MergableObjectCategory category) : Category(category), Level(level) {}

    bool operator==(const MergableObjectSaveData&) const = default;
};

// Save-store record functions. Writing a category outside the enumeration
// logs "Unknown part category: <value>" and writes it as a number, which
// reads back as unreadable. Reading: "Category" must be one of the three
// names and "Level" a 32-bit integer, else the record is unreadable (the
// caller's default); a missing member keeps its blank value (Body, 0).
void WriteSaveJson(const MergableObjectSaveData& record, nlohmann::ordered_json& out);
bool ReadSaveJson(const nlohmann::json& in, MergableObjectSaveData& inOut);

}  // namespace PhysicsMergeSystem
