/*
 * Keeps a spawn tier's progress in the save store under a key built from its level, and draws
 * random categories.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectSpawnData.h"

#include <climits>

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Random.h"
#include "Engine/Save/SaveStore.h"

namespace PhysicsMergeSystem {

void MergableObjectSpawnData::LoadData() {
    Engine::SaveStore& saves = Engine::Saves();
    const std::string key = SaveKey();
    // Without this check the default of 0 below would replace the configured count.
    if (!saves.HasKey(key)) return;
    const int loaded = saves.LoadInt(key, 0);
    if (loaded < 0) {
        Engine::Log::Warning(std::string(NEGATIVE_COUNT_WARNING) + key);
        return;
    }
    SpawnedCount = loaded;
}

void MergableObjectSpawnData::SaveData() const { Engine::Saves().SaveInt(SaveKey(), SpawnedCount); }

void MergableObjectSpawnData::IncrementSpawnCount() {
    // Incrementing INT_MAX would be undefined behaviour, so the count stops there.
    if (SpawnedCount < INT_MAX) ++SpawnedCount;
    SaveData();
}

MergableObjectCategory MergableObjectSpawnData::GetRandomCategory() {
    // The upper bound is exclusive, giving 0 to 2; the cast needs the enumeration to stay gapless
    // from 0.
    return static_cast<MergableObjectCategory>(Engine::Random::Range(0, MERGABLE_OBJECT_CATEGORY_COUNT));
}

}  // namespace PhysicsMergeSystem
