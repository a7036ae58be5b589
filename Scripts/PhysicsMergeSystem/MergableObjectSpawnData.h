#pragma once
#include <string>

#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"

namespace PhysicsMergeSystem {

// One spawn tier: parts of ObjLevel until SpawnCount spawns complete it. The
// spawns made so far are saved as an integer under "ObjSpawnData{ObjLevel}"
// (so tiers are expected to have distinct levels).
struct MergableObjectSpawnData {
    static constexpr const char* SAVE_KEY_PREFIX = "ObjSpawnData";
    static constexpr const char* NEGATIVE_COUNT_WARNING = "Saved spawn count below zero, keeping the configured one: ";

    int ObjLevel = 0;
    int SpawnCount = 0;
    int SpawnedCount = 0;

    bool IsDone() const { return SpawnedCount >= SpawnCount; }
    std::string SaveKey() const { return SAVE_KEY_PREFIX + std::to_string(ObjLevel); }

    // With a saved value SpawnedCount becomes it (an unreadable value reads as
    // 0, with the save store's warning; a value below 0 is ignored with a
    // warning); without one SpawnedCount keeps its configured value.
    void LoadData();
    void SaveData() const;
    // Adds 1 (saturating at the top of the integer range) and saves.
    void IncrementSpawnCount();
    // One of the three categories, each as likely.
    static MergableObjectCategory GetRandomCategory();
};

}  // namespace PhysicsMergeSystem
