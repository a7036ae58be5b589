/*
 * Finds part data by scanning the list on each call; there is no index to rebuild when entries or
 * their levels change.
 */
#include "Scripts/PhysicsMergeSystem/MergableObjectLibrary.h"

namespace PhysicsMergeSystem {

MergableObjectData* MergableObjectLibrary::GetObjectData(int level, MergableObjectCategory category) const {
    for (const auto& entry : Objects) {
        MergableObjectData* data = entry.Get();
        if (data && data->Level == level && data->Category == category) return data;
    }
    return nullptr;
}

}  // namespace PhysicsMergeSystem
