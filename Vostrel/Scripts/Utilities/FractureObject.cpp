/*
 * Swaps a solid model for loose rigid bodies and can clear them away again. Initialize and
 * CheckIfInitialized prepare and verify the root's direct children, while OnCreate collects body
 * handles from the hierarchy below the root, and Fracture, Explode and SchedulePieceRemoval
 * iterate over that list. The preparation flag only reports a state: Fracture does not consult it.
 */
#include "Vostrel/Scripts/Utilities/FractureObject.h"

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Physics/MeshCollider.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/Tweens.h"

namespace Vostrel::Scripts::Utilities {

using Engine::Handle;
using Engine::RigidBody;
using Engine::Transform;

void FractureObject::OnCreate() {
    const Transform* root = FracturesRoot.Get();
    if (!root) {
        Engine::Log::Error(NO_ROOT_ERROR, this);
        return;
    }
    for (RigidBody* body : root->Object().GetComponentsInChildren<RigidBody>(true)) _childBodies.emplace_back(body);
}

void FractureObject::Fracture() {
    if (Transform* solid = SolidModel.Get()) solid->Object().SetActive(false);
    if (Transform* root = FracturesRoot.Get()) root->Object().SetActive(true);
    for (const Handle<RigidBody>& handle : _childBodies) {
        RigidBody* body = handle.Get();
        // A piece destroyed since creation leaves a dead handle in the list.
        if (!body) continue;
        if (SetScaleAfterFractured) {
            body->GetTransform().SetLocalScale({TargetUniformScale, TargetUniformScale, TargetUniformScale});
        }
        body->SetKinematic(false);
    }
    if (DestroyPieces) SchedulePieceRemoval();
}

void FractureObject::Explode(Engine::Vector3 origin, float force, float radius) {
    // The pieces are released first because a body that is still kinematic does not respond to
    // forces.
    Fracture();
    for (const Handle<RigidBody>& handle : _childBodies) {
        if (RigidBody* body = handle.Get()) body->AddExplosionForce(force, origin, radius, 0.0f, Engine::ForceMode::Force);
    }
}

void FractureObject::SchedulePieceRemoval() {
    // Copied so that the delayed callbacks work from handles alone and need no pointer to this
    // component.
    const Handle<Transform> root = FracturesRoot;
    for (const Handle<RigidBody>& handle : _childBodies) {
        RigidBody* body = handle.Get();
        if (!body) continue;
        Engine::Tweens::DelayedCall(PieceDestroyDelay, [handle, root] {
            RigidBody* piece = handle.Get();
            if (!piece) return;
            // Kinematic again, so that physics stops moving the piece while it shrinks.
            piece->SetKinematic(true);
            const Handle<Transform> pieceTransform(&piece->GetTransform());
            // InBack overshoots backwards at first, so the piece swells slightly before it shrinks
            // to 0.
            Engine::Tweens::Scale(piece->GetTransform(), 0.0f, SHRINK_DURATION)
                .SetEase(Engine::Ease::InBack)
                .OnComplete([pieceTransform, root] {
                    Transform* t = pieceTransform.Get();
                    if (!t) return;
                    // Without a root the piece is still hidden, just not moved in the hierarchy.
                    if (Transform* r = root.Get()) t->SetParent(r, true);
                    t->Object().SetActive(false);
                });
        }).BindTo(&body->Object());
    }
}

void FractureObject::Initialize() {
    Transform* root = FracturesRoot.Get();
    if (!root) {
        Engine::Log::Error(NO_ROOT_ERROR, this);
        return;
    }
    const std::vector<Transform*> pieces = root->Children();
    for (Transform* piece : pieces) {
        Engine::SceneObject& object = piece->Object();
        // Existing components are reused, so running this again adds no second body or collider.
        RigidBody* body = object.GetComponent<RigidBody>();
        if (!body) body = object.AddComponent<RigidBody>();
        body->SetKinematic(true);
        auto* collider = object.GetComponent<Engine::MeshCollider>();
        if (!collider) collider = object.AddComponent<Engine::MeshCollider>();
        collider->SetConvex(true);
    }
    if (Transform* solid = SolidModel.Get()) solid->Object().SetActive(true);
    root->Object().SetActive(false);
    _isInitialized = true;
}

void FractureObject::CheckIfInitialized() {
    const Transform* root = FracturesRoot.Get();
    if (!root || !SolidModel) return;
    for (const Transform* piece : root->Children()) {
        const RigidBody* body = piece->Object().GetComponent<RigidBody>();
        if (!body || !body->IsKinematic() || !piece->Object().GetComponent<Engine::MeshCollider>()) {
            _isInitialized = false;
            return;
        }
    }
    // A root without children never enters the loop and counts as prepared.
    _isInitialized = true;
}

}  // namespace Vostrel::Scripts::Utilities
