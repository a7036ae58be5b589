#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Physics/RigidBody.h"

namespace ResourceGiver {

// A pooled copy a money giver throws out. Each time the pool lends it, it
// comes back at full scale and runs its spawn step; DeSpawnResource shrinks
// it away over 0.4 s (game time) and gives it back to the pool. A copy placed
// active in a scene, rather than lent by the pool, does not run its spawn step.
class ResourceControllerCore : public Engine::Component {
public:
    static constexpr float DESPAWN_DURATION = 0.4f;

    Engine::Handle<Engine::RigidBody> ResourceBody;
    // The worth of one copy.
    int ResourceWorthMultiplier = 0;

    void DeSpawnResource();
    Engine::RigidBody* GetResourceBody() const { return ResourceBody.Get(); }

protected:
    void OnEnable() override;
    // Runs each time the pool lends the copy.
    virtual void OnSpawn() = 0;
};

}  // namespace ResourceGiver
