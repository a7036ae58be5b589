#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"
#include "Vostrel/Scripts/ScriptableEvent/GameEvent.h"

namespace Vostrel::Scripts::Obstacles {

// A generic obstacle: its first contact (whoever makes it) throws the hit
// effect, makes it harmless, raises HitEvent with the obstacle's object as
// sender and runs the subclass's AfterHitting; later contacts do nothing.
class ObstacleCore : public Engine::Component, public ColliderSystem::ICollidable {
public:
    static constexpr float HIT_FX_HEIGHT = 0.25f;
    static constexpr const char* NO_HIT_EVENT_ERROR = "Obstacle has no hit event";

    // Lent from the pool above the obstacle at the hit (optional).
    Engine::Handle<Engine::Template> HitFx;
    Engine::Handle<ScriptableEvent::GameEvent> HitEvent;

    void OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) override;
    bool IsHarmless() const { return _isHarmless; }

protected:
    virtual void AfterHitting() = 0;

private:
    bool _isHarmless = false;
};

}  // namespace Vostrel::Scripts::Obstacles
