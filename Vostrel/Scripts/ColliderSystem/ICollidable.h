#pragma once
#include "Engine/Core/Transform.h"
#include "Engine/Math/Vector3.h"

namespace Vostrel::Scripts::ColliderSystem {

// Something the race car can touch. The car's contact component calls it once
// for every contact that begins with the object carrying it: `transform` is
// the car's own transform, `hitPoint` the contact point in world space.
class ICollidable {
public:
    virtual ~ICollidable() = default;
    virtual void OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) = 0;

protected:
    ICollidable() = default;
    ICollidable(const ICollidable&) = default;
    ICollidable& operator=(const ICollidable&) = default;
};

}  // namespace Vostrel::Scripts::ColliderSystem
