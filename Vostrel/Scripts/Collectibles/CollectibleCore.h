#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Vostrel::Scripts::Collectibles {

// A pick-up on the road: its model hovers and spins until the first contact
// collects it (whoever makes it). A collection throws CollectFx above the
// pick-up, raises CollectedEvent with the pick-up's object as sender, hides
// the pick-up (DisableOnCollect) and runs the subclass's AfterCollected.
// Later contacts do nothing.
class CollectibleCore : public Engine::Component, public ColliderSystem::ICollidable {
public:
    static constexpr float COLLECT_FX_HEIGHT = 0.25f;
    static constexpr const char* NO_MODEL_ERROR = "Collectible has no model to hover or spin";
    static constexpr const char* NO_COLLECTED_EVENT_ERROR = "Collectible has no collected event";

    // Lent from the pool above the pick-up at the collection (optional).
    Engine::Handle<Engine::Template> CollectFx;
    Engine::Handle<ScriptableEvent::GameEvent> CollectedEvent;
    // The visible model that hovers and spins.
    Engine::Handle<Engine::Transform> Model;
    bool DisableOnCollect = true;
    bool HoverEffect = false;
    // Rise of the hover above the model's local height.
    float HoverDistance = 0.0f;
    // Seconds of one rise (and of one fall).
    float HoverDuration = 0.0f;
    bool Rotation = false;
    // Degrees per second about the world up axis.
    float RotationSpeed = 0.0f;

    void OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) override;
    bool IsCollected() const { return _isCollected; }

protected:
    void OnFirstFrame() override;
    virtual void AfterCollected() = 0;

private:
    bool _isCollected = false;
};

}  // namespace Vostrel::Scripts::Collectibles
