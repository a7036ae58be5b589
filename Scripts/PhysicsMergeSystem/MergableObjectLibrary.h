#pragma once
#include <vector>

#include "Engine/Core/Asset.h"
#include "Engine/Core/Handle.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectData.h"

namespace PhysicsMergeSystem {

// All part data, looked up by level and category.
class MergableObjectLibrary : public Engine::Asset {
public:
    // In the order authored.
    std::vector<Engine::Handle<MergableObjectData>> Objects;

    // The first live entry of that level and category, or nullptr (so level 0
    // and level -1 find nothing).
    MergableObjectData* GetObjectData(int level, MergableObjectCategory category) const;
};

}  // namespace PhysicsMergeSystem
