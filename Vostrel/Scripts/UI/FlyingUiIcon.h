#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Core/Template.h"
#include "Engine/Core/Transform.h"
#include "Engine/Services/UiParticleEmitter.h"
#include "Vostrel/Scripts/ReferenceValue/TransformRef.h"

namespace Vostrel::Scripts::UI {

// A burst of icons lent by the object pool that flies to the transform held
// in FlyTarget. The icon follows the asset from its creation to its
// destruction, also while it waits in the pool: writing a new transform into
// FlyTarget redirects every copy. The emitter holds its target by handle, so a
// destroyed target is simply no target.
class FlyingUiIcon : public Engine::Component {
public:
    static constexpr const char* NO_PARTICLES_ERROR = "FlyingUiIcon has no icon particles";

    Engine::Handle<ReferenceValue::TransformRef> FlyTarget;
    Engine::Handle<Engine::UiParticleEmitter> IconParticles;
    // The template this icon is a copy of: what Spawn lends.
    Engine::Handle<Engine::Template> IconTemplate;

    // FlyingIcons::Spawn(count, IconTemplate, positionSource).
    void Spawn(int count, Engine::Transform* positionSource);
    // Gives this icon back to the object pool at once.
    void Despawn();
    // The emitter's first burst becomes `count` icons at time 0 (a negative count is 0).
    void SetCount(int count);
    // Points the emitter at `target` directly (FlyTarget is not changed).
    void SetFlyTarget(Engine::Transform* target);
    // Points the emitter at FlyTarget's transform; without one it keeps its target.
    void UpdateFlyTarget();

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    Engine::Handle<ReferenceValue::TransformRef> _followed;
};

}  // namespace Vostrel::Scripts::UI
