/*
 * Stores the table before notifying, so subscribers already read the new one.
 */
#include "Scripts/CustomRefValues/MergeTableRef.h"

namespace CustomRefValue {

void MergeTableRef::SetValue(PhysicsMergeSystem::MergeTable* table) {
    _value = table;
    ValueHasChanged();
}

}  // namespace CustomRefValue
