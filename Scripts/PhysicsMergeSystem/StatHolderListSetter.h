#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Scripts/CustomRefValues/StatHolderListRef.h"

namespace PhysicsMergeSystem {

// Fills the shared list of car slots at creation: empties it, then appends
// every active slot of its own object and below, in hierarchy order.
class StatHolderListSetter : public Engine::Component {
public:
    Engine::Handle<CustomRefValue::StatHolderListRef> AllStatHolders;

protected:
    void OnCreate() override;
};

}  // namespace PhysicsMergeSystem
