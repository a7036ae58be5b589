#pragma once
#include "Engine/Core/Component.h"

namespace PhysicsMergeSystem {

// One car part lying on the merge table or held in a car slot. Only its
// identity is needed by the part data and the garage value assets; the
// garage fills in its dragging and merging.
class MergableObject : public Engine::Component {
public:
    MergableObject() = default;
    ~MergableObject() override = default;
};

}  // namespace PhysicsMergeSystem
