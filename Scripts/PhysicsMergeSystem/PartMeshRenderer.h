#pragma once
#include "Engine/Core/Component.h"

namespace PhysicsMergeSystem {

// The visible mesh of a part (its box, or its level label's text mesh): shown
// while the component is enabled. The part switches it when it goes into and
// out of a car slot. It stands in for the engine's mesh renderer, which the
// rendering layer brings; until then nothing draws it.
class PartMeshRenderer : public Engine::Component {
public:
    PartMeshRenderer() = default;
    ~PartMeshRenderer() override = default;
};

}  // namespace PhysicsMergeSystem
