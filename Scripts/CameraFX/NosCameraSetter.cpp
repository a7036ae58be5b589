/*
 * Plays the nitro camera move whenever the nitro flag turns true. OnCreate records the starting
 * offset, OnEnable subscribes to the flag, and each start chains a pull, a hold and a return. The
 * chain carries its own copies of the camera handle and targets, so it does not touch this
 * component again.
 */
#include "Scripts/CameraFX/NosCameraSetter.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Core/SceneObject.h"
#include "Engine/Tween/Tweens.h"

namespace CameraFX {

namespace {

// A tween of the camera's follow offset on real time, dying with the camera.
Engine::TweenHandle TweenFollowOffset(Engine::VirtualCamera& camera, Engine::Vector3 end, float duration) {
    Engine::Handle<Engine::VirtualCamera> h(&camera);
    return Engine::Tweens::To(
               [h] { return h.Get() ? h.Get()->FollowOffset : Engine::Vector3(); },
               [h](Engine::Vector3 v) {
                   if (Engine::VirtualCamera* c = h.Get()) c->FollowOffset = v;
               },
               end, duration)
        .SetIgnoreTimeScale(true)
        .BindTo(&camera);
}

}  // namespace

void NosCameraSetter::OnCreate() {
    _followStage = Object().GetComponent<Engine::VirtualCamera>();
    if (Engine::VirtualCamera* camera = _followStage.Get()) {
        _defaultOffset = camera->FollowOffset;
    } else {
        Engine::Log::Error(NO_CAMERA_ERROR, this);
    }
}

void NosCameraSetter::OnEnable() {
    auto* flag = IsNosActive.Get();
    if (!flag) {
        Engine::Log::Error(NO_NOS_FLAG_ERROR, this);
        return;
    }
    flag->OnValueChanged.Add(this, &NosCameraSetter::OnNosChanged);
    // Remembers the flag actually subscribed to, so OnDisable unsubscribes from that one even if
    // IsNosActive has been reassigned.
    _listening = flag;
}

void NosCameraSetter::OnDisable() {
    if (auto* flag = _listening.Get()) flag->OnValueChanged.Remove(this, &NosCameraSetter::OnNosChanged);
    _listening = nullptr;
}

void NosCameraSetter::OnNosChanged() {
    const auto* flag = IsNosActive.Get();
    // The flag also reports turning false; that ends nothing here, since the return is timed.
    if (!flag || !flag->Value()) return;
    Engine::VirtualCamera* camera = _followStage.Get();
    if (!camera) return;
    const Engine::Vector3 target = _hitObstacle ? TargetFollowOffsetAfterHitObstacle : TargetFollowOffsetBeforeHitObstacle;
    // Copied now, so a SetDefaultOffset during the move affects only later starts.
    const Engine::Vector3 returnTarget = _defaultOffset;
    _cameraTween.Kill(false);
    Engine::Handle<Engine::VirtualCamera> cameraHandle(camera);
    // The default gives 2.0 - 0.3 = 1.7 s, so the move ends 0.2 + 1.7 + 0.3 = 2.2 s after the
    // start. An FXDuration below 0.3 holds for 0 s.
    const float hold = std::max(0.0f, FXDuration - RETURN_DURATION);
    _cameraTween = TweenFollowOffset(*camera, target, PULL_DURATION).SetEase(Engine::Ease::OutQuad);
    _cameraTween.OnComplete([cameraHandle, returnTarget, hold] {
        Engine::VirtualCamera* c = cameraHandle.Get();
        if (!c) return;
        Engine::Tweens::DelayedCall(hold, [cameraHandle, returnTarget] {
            if (Engine::VirtualCamera* live = cameraHandle.Get())
                TweenFollowOffset(*live, returnTarget, RETURN_DURATION).SetEase(Engine::Ease::InQuad);
        }).BindTo(c);
    });
}

}  // namespace CameraFX
