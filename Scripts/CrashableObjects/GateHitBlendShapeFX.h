#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Render/SkinnedMeshRenderer.h"
#include "Vostrel/Scripts/ColliderSystem/ICollidable.h"

namespace CrashableObjects {

// Bends the gate at its first contact (whoever makes it): blend shape 0 of
// the gate's mesh goes from 0 to 100 over 0.2 s of game time.
class GateHitBlendShapeFX : public Engine::Component, public Vostrel::Scripts::ColliderSystem::ICollidable {
public:
    static constexpr float BEND_DURATION = 0.2f;
    static constexpr float BENT_WEIGHT = 100.0f;
    static constexpr const char* NO_MESH_ERROR = "GateHitBlendShapeFX has no gate mesh";

    Engine::Handle<Engine::SkinnedMeshRenderer> GateMesh;

    void OnCollide(Engine::Transform& transform, Engine::Vector3 hitPoint) override;
    bool IsCollided() const { return _isCollided; }

private:
    bool _isCollided = false;
};

}  // namespace CrashableObjects
