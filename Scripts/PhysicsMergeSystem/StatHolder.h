#pragma once
#include "Engine/Core/Component.h"

namespace PhysicsMergeSystem {

// One of the car's three slots. Only its identity is needed by the garage
// value assets; the garage fills in holding, saving and restoring its part.
class StatHolder : public Engine::Component {
public:
    StatHolder() = default;
    ~StatHolder() override = default;
};

}  // namespace PhysicsMergeSystem
