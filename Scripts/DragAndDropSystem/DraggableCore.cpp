/*
 * Moves an object under the pointer for the length of a drag and hands the lift, hover and end of
 * it to the derived class. StartDragging switches the frame handler on through SetDragging,
 * OnFrame then repeats the follow step and watches for the release, and StopDragging switches the
 * handler off again. The hover hook runs inside a follow step, so it can end the drag while that
 * step is still under way.
 */
#include "Scripts/DragAndDropSystem/DraggableCore.h"

#include "Engine/Core/SceneObject.h"
#include "Engine/Core/Time.h"
#include "Engine/Core/Transform.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/MathUtil.h"
#include "Engine/Physics/Physics.h"
#include "Engine/Tween/Tweens.h"

namespace DragAndDropSystem {

void DraggableCore::OnCreate() {
    Body = Object().GetComponent<Engine::RigidBody>();
    _mainCamera = Engine::Camera::Main();
    _dragPlane = Engine::Plane(Engine::Vector3::Up(), Engine::Vector3::Zero());
    SetDragging(false);
}

void DraggableCore::OnDisable() { SetDragging(false); }

void DraggableCore::SetDragging(bool dragging) {
    _isDragging = dragging;
    // The per-frame follow runs only while a drag is held.
    SetFrameHandlerWanted(dragging);
}

void DraggableCore::OnPointerDown() {
    if (_canDrag) StartDragging();
}

Engine::Camera* DraggableCore::MainCamera() {
    // Taken at creation; looked up again when that camera is gone.
    if (!_mainCamera.Get()) _mainCamera = Engine::Camera::Main();
    return _mainCamera.Get();
}

void DraggableCore::StartDragging() {
    if (Engine::RigidBody* body = Body.Get()) body->SetKinematic(true);
    // A factor of 1 lands on the target at once. On a fresh drag the flag is still false here, so
    // a hover hook that tests it ignores this step.
    FollowTargetPosition(1.0f);
    SetDragging(true);

    Engine::Transform& t = GetTransform();
    Engine::Vector3 lifted = t.Position();
    // Clearing the height first makes the lift end at exactly DragYOffset, whatever height the
    // jump left.
    lifted.y = 0.0f;
    lifted += DragOffset();
    Engine::Handle<DraggableCore> self(this);
    Engine::Tweens::Move(t, lifted, DragStartDelay).SetEase(Engine::Ease::OutBack).OnComplete([self] {
        if (DraggableCore* live = self.Get()) live->OnStartDragging();
    });
    Engine::Tweens::Rotate(t, Engine::Vector3::Zero(), DragStartDelay);
}

void DraggableCore::StopDragging() {
    Engine::Tweens::KillTarget(GetTransform(), false);
    SetDragging(false);
    if (Engine::RigidBody* body = Body.Get()) body->SetKinematic(false);
    OnStopDragging();
}

void DraggableCore::FollowTargetPosition(float followSpeed) {
    Engine::Camera* camera = MainCamera();
    if (!camera) return;
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::PointerPosition());
    Engine::Vector3 target = Engine::Vector3::Zero();
    if (auto hit = Engine::Physics::Raycast(ray, RAY_LENGTH, DropAreaLayerMask)) {
        target = hit->Point;
        target.z -= CAR_HIT_Z_SHIFT;
        // The hook runs before the position is written, so even a drag ended by it gets this last
        // step toward the target.
        OnFoundCarPart();
    } else {
        float enter = 0.0f;
        if (_dragPlane.Raycast(ray, enter)) target = ray.GetPoint(enter) + DragOffset();
    }
    Engine::Transform& t = GetTransform();
    t.SetPosition(Engine::Vector3::Lerp(t.Position(), target, Engine::Math::Clamp01(followSpeed)));
}

void DraggableCore::OnDrag() { FollowTargetPosition(Engine::Time::Delta() * FOLLOW_SPEED_PER_SECOND); }

void DraggableCore::OnFrame() {
    if (!_isDragging) return;
    // A frame of 0.02 s gives 0.32, so the object covers 32% of the remaining way; from 0.0625 s
    // on the factor clamps to 1.
    FollowTargetPosition(Engine::Time::Delta() * FOLLOW_SPEED_PER_SECOND);
    // The hover handler may have ended the drag already.
    if (_isDragging && Engine::Input::PointerReleased()) StopDragging();
}

}  // namespace DragAndDropSystem
