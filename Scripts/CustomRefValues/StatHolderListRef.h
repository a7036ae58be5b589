#pragma once
#include "Scripts/CustomRefValues/HandleListRef.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

namespace CustomRefValue {

// The car slots, in the order the slot collector found them.
class StatHolderListRef : public HandleListRef<PhysicsMergeSystem::StatHolder> {
public:
    StatHolderListRef() = default;
};

}  // namespace CustomRefValue
