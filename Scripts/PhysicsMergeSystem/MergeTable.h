#pragma once
#include "Engine/Core/Component.h"

namespace PhysicsMergeSystem {

// The table area on which parts lie. Only its identity is needed by the
// garage value assets; the garage fills in its area test.
class MergeTable : public Engine::Component {
public:
    MergeTable() = default;
    ~MergeTable() override = default;
};

}  // namespace PhysicsMergeSystem
