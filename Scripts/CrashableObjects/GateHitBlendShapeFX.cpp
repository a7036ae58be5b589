/*
 * Plays a gate's bend once by tweening a weight and writing each value to the mesh.
 */
#include "Scripts/CrashableObjects/GateHitBlendShapeFX.h"

#include <memory>

#include "Engine/Core/Log.h"
#include "Engine/Tween/Tweens.h"

namespace CrashableObjects {

void GateHitBlendShapeFX::OnCollide(Engine::Transform& /*transform*/, Engine::Vector3 /*hitPoint*/) {
    if (_isCollided) return;
    if (Engine::SkinnedMeshRenderer* mesh = GateMesh.Get()) {
        const Engine::Handle<Engine::SkinnedMeshRenderer> target(mesh);
        // Getter and setter share this value, and the shared pointer keeps it alive after
        // OnCollide returns.
        auto weight = std::make_shared<float>(0.0f);
        Engine::Tweens::To([weight] { return *weight; },
                           [target, weight](float w) {
                               *weight = w;
                               if (Engine::SkinnedMeshRenderer* m = target.Get()) m->SetBlendShapeWeight(0, w);
                           },
                           BENT_WEIGHT, BEND_DURATION)
            .BindTo(mesh);
    } else {
        Engine::Log::Error(NO_MESH_ERROR, this);
    }
    // Set even when the mesh is missing, so the error is logged at most once per gate.
    _isCollided = true;
}

}  // namespace CrashableObjects
