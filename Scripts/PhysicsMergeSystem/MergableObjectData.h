#pragma once
#include "Engine/Core/Asset.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Scripts/CarSystem/CarStat.h"
#include "Scripts/PhysicsMergeSystem/MergableObjectCategory.h"

namespace PhysicsMergeSystem {

// The data of one part level and category.
class MergableObjectData : public Engine::Asset {
public:
    // Counted from 1.
    int Level = 0;
    // The part's template: an object carrying a MergableObject whose data is this asset.
    Engine::Handle<Engine::Template> Template;
    MergableObjectCategory Category = MergableObjectCategory::Body;
    // What a part of this level and category adds to the car's stats.
    CarSystem::CarStat Stat;

    // The ordering of part data; 0 means identical (the same asset, or equal
    // level and category). Nothing (or a destroyed asset) orders first.
    // Otherwise the smaller level first, then Body, Engine, Wheel.
    int CompareTo(const MergableObjectData* other) const;
    // Two parts merge only when their data are identical.
    bool IsIdentical(const MergableObjectData* other) const { return CompareTo(other) == 0; }

    // Authoring: sets Level from the last two characters of the asset's name
    // ("Wheel07" gives 7). A name that does not end in two decimal digits logs
    // the error "Part data name must end in two digits: <name>" and leaves
    // Level unchanged.
    void SetLevel();
};

}  // namespace PhysicsMergeSystem
