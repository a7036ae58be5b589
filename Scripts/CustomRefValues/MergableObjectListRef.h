#pragma once
#include "Scripts/CustomRefValues/HandleListRef.h"
#include "Scripts/PhysicsMergeSystem/MergableObject.h"

namespace CustomRefValue {

// The parts lying on the merge table, in the order they joined it.
class MergableObjectListRef : public HandleListRef<PhysicsMergeSystem::MergableObject> {
public:
    MergableObjectListRef() = default;
};

}  // namespace CustomRefValue
