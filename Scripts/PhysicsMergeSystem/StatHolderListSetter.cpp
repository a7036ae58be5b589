/*
 * Publishes the car's slots once at creation, replacing whatever the shared list held; without a
 * list it does nothing.
 */
#include "Scripts/PhysicsMergeSystem/StatHolderListSetter.h"

#include <vector>

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/SubscriberFailure.h"
#include "Scripts/PhysicsMergeSystem/StatHolder.h"

namespace PhysicsMergeSystem {

void StatHolderListSetter::OnCreate() {
    CustomRefValue::StatHolderListRef* list = AllStatHolders.Get();
    if (!list) return;
    // The slots are listed whatever an observer of the list throws.
    Engine::GuardWrite(this, [list] { list->ClearList(); });
    std::vector<StatHolder*> slots;
    for (StatHolder* slot : Object().GetComponentsInChildren<StatHolder>(false)) {
        // The search already leaves out inactive objects; this also drops slots whose component is
        // switched off on an active object.
        if (slot->Enabled()) slots.push_back(slot);
    }
    Engine::GuardWrite(this, [list, &slots] { list->AddRangeToList(slots); });
}

}  // namespace PhysicsMergeSystem
