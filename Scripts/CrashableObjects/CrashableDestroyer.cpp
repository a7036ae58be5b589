/*
 * Ties an object's removal to the hit of its Crashable: OnCreate subscribes, the hit schedules one
 * delayed check, and the check destroys or keeps the object. Because the subscription is made in
 * OnCreate, enabling the component again after a disable does not restore it.
 */
#include "Scripts/CrashableObjects/CrashableDestroyer.h"

#include "Engine/Core/Application.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Render/Camera.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/Utilities/CameraHelper.h"

namespace CrashableObjects {

void CrashableDestroyer::OnCreate() {
    _crashable = Object().GetComponent<Crashable>();
    Crashable* crashable = _crashable.Get();
    if (!crashable) {
        Engine::Log::Error(NO_CRASHABLE_ERROR, this);
        return;
    }
    crashable->OnHit.Add(this, &CrashableDestroyer::OnCrashableHit);
    _subscribed = true;
}

void CrashableDestroyer::OnDisable() {
    // Covers a repeated disable and a failed lookup in OnCreate, where there is no subscription to
    // remove.
    if (!_subscribed) return;
    _subscribed = false;
    if (Crashable* crashable = _crashable.Get()) crashable->OnHit.Remove(this, &CrashableDestroyer::OnCrashableHit);
}

void CrashableDestroyer::OnCrashableHit() {
    const Crashable* crashable = _crashable.Get();
    if (!crashable || crashable->ActivateSlowMotionOnHit) return;
    // The callback captures a handle instead of this, so it does nothing if the component is gone
    // when the delay ends.
    const Engine::Handle<CrashableDestroyer> self(this);
    Engine::Tweens::DelayedCall(CHECK_DELAY, [self] {
        if (CrashableDestroyer* destroyer = self.Get()) destroyer->RemoveIfOutOfView();
    }).BindTo(this);
}

void CrashableDestroyer::RemoveIfOutOfView() {
    // Without a main camera nothing is on screen.
    const Engine::Camera* camera = Engine::Camera::Main();
    // The object's position alone is tested, not its bounds.
    if (camera && Utilities::CameraHelper::IsRenderingInCamera(camera, GetTransform().Position())) return;
    Engine::Application::Current().Destroy(&Object());
}

}  // namespace CrashableObjects
