#pragma once
#include "Engine/Core/Component.h"
#include "Engine/Core/Handle.h"
#include "Engine/Input/PointerDispatch.h"
#include "Engine/Math/Plane.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Physics/RigidBody.h"
#include "Engine/Render/Camera.h"

namespace DragAndDropSystem {

// Base of an object the player lifts with a finger and drags over the table
// and the car. Dragging works in world space: the pointer's ray from the main
// camera pulls the object to the point where it hits the car (the layers of
// DropAreaLayerMask, up to 15 units), 0.1 closer in z, running the hover
// handler; otherwise to where it meets the horizontal plane y = 0, plus
// DragOffset(); otherwise (the pointer above the horizon) to the world origin.
// A pointer-down on the object's collider starts a drag while drags are
// allowed; the release of the primary pointer button ends it.
class DraggableCore : public Engine::Component, public Engine::PointerDownReceiver {
public:
    static constexpr float RAY_LENGTH = 15.0f;
    static constexpr float CAR_HIT_Z_SHIFT = 0.1f;
    static constexpr float FOLLOW_SPEED_PER_SECOND = 16.0f;

    // Height of the held object above the drag plane.
    float DragYOffset = 0.5f;
    // Distance along +z between the pointer's point on the drag plane and the held object.
    float DragZOffset = 0.5f;
    // Seconds of the lift and of the turn to upright at the start of a drag.
    float DragStartDelay = 0.35f;
    // Layers of the car's colliders (hover test, and the part's drop probe).
    int DropAreaLayerMask = 0;
    // The rigid body of the same object, taken at creation; may be absent.
    Engine::Handle<Engine::RigidBody> Body;

    Engine::Vector3 DragOffset() const { return {0.0f, DragYOffset, DragZOffset}; }

    // Pointer-down on the object's collider: starts a drag while drags are allowed.
    void OnPointerDown() override;
    // Starts a drag: kinematic, a jump to the pointer's target, then the lift and
    // the turn to upright over DragStartDelay seconds (game time); OnStartDragging
    // runs when the lift completes.
    virtual void StartDragging();
    // Ends a drag: kills the object's transform tweens without completing them,
    // clears the drag, makes the body non-kinematic, then OnStopDragging.
    void StopDragging();
    // One follow step: the position blends toward the pointer's target by followSpeed clamped to 0..1.
    void FollowTargetPosition(float followSpeed);
    // One follow step with the per-frame factor (frame time x 16).
    void OnDrag();
    void SetDragActivity(bool canDrag) { _canDrag = canDrag; }

    bool CanDrag() const { return _canDrag; }
    bool IsDragging() const { return _isDragging; }

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

    // After the lift of a drag completes.
    virtual void OnStartDragging() = 0;
    // After every end of a drag.
    virtual void OnStopDragging() = 0;
    // The hover handler: each follow step whose pointer ray hits the car.
    virtual void OnFoundCarPart() = 0;

    bool _isDragging = false;

private:
    Engine::Camera* MainCamera();
    void SetDragging(bool dragging);

    Engine::Handle<Engine::Camera> _mainCamera;
    Engine::Plane _dragPlane;
    bool _canDrag = true;
};

}  // namespace DragAndDropSystem
