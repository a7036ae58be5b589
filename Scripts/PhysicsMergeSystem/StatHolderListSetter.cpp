#include "Scripts/PhysicsMergeSystem/StatHolderListSetter.h"

#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

namespace PhysicsMergeSystem {

void StatHolderListSetter::OnCreate() {
    CustomRefValue::StatHolderListRef* list = AllStatHolders.Get();
    if (!list) return;
    list->ClearList();
    std::vector<StatHolder*> slots;
    for (StatHolder* slot : Object().GetComponentsInChildren<StatHolder>(false)) {
        if (slot->Enabled()) slots.push_back(slot);
    }
    list->AddRangeToList(slots);
}

}  // namespace PhysicsMergeSystem
