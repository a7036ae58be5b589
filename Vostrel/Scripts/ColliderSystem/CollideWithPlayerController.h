#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/ResponseList.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"

namespace Vostrel::Scripts::ColliderSystem {

// A plain car-contact trigger: answers every contact, whoever made it, by
// invoking its response list.
class CollideWithPlayerController : public Engine::Component, public ICollidable {
public:
    Engine::ResponseList OnCollideEvent;

    void OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) override;
};

}  // namespace Vostrel::Scripts::ColliderSystem
