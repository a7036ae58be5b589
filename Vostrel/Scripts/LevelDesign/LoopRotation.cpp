/*
 * Computes two fixed rotations that differ in one Euler angle and loops an object between them
 * with a single tween sequence. OnFirstFrame passes Activate to StartLoopAfterDelay, so the angles
 * are read only once the delay is over.
 */
#include "Vostrel/Scripts/LevelDesign/LoopRotation.h"

#include "Engine/Core/Transform.h"
#include "Engine/Tween/Tweens.h"
#include "Vostrel/Scripts/LevelDesign/LoopStart.h"

namespace Vostrel::Scripts::LevelDesign {

namespace {

Engine::Vector3 WithAngle(Engine::Vector3 euler, LoopRotation::Axis axis, float angle) {
    switch (axis) {
        case LoopRotation::Axis::X: euler.x = angle; break;
        case LoopRotation::Axis::Y: euler.y = angle; break;
        case LoopRotation::Axis::Z: euler.z = angle; break;
    }
    return euler;
}

}  // namespace

void LoopRotation::OnFirstFrame() {
    StartLoopAfterDelay(*this, RandomDelay, MinDelay, MaxDelay, [this] { Activate(); });
}

void LoopRotation::Activate() {
    Engine::Transform& t = GetTransform();
    const Engine::Vector3 euler = t.EulerAngles();
    // Both ends come from the same reading: euler (10, 50, 0) on Y with angles 0 and 90 gives (10,
    // 0, 0) and (10, 90, 0).
    const Engine::Quaternion begin = Engine::Quaternion::Euler(WithAngle(euler, RotationAxis, BeginAngle));
    const Engine::Quaternion end = Engine::Quaternion::Euler(WithAngle(euler, RotationAxis, EndAngle));
    // Set before the sequence starts, so the object already rests at the begin rotation during the
    // first wait.
    t.SetRotation(begin);

    _sequence = Engine::Tweens::Sequence();
    _sequence.AppendInterval(WaitAfterComeBack)
        .AppendCallback([this] {
            if (!OnStartTween.Empty()) OnStartTween.Invoke();
        })
        .Append(Engine::Tweens::RotateTo(t, end, TravelTime).SetEase(TravelCurve))
        .AppendInterval(WaitAfterEnd)
        .Append(Engine::Tweens::RotateTo(t, begin, TravelTime).SetEase(ComeBackCurve).OnComplete([this] {
            if (!OnCompleteTween.Empty()) OnCompleteTween.Invoke();
        }))
        .SetLoops(-1, Engine::LoopType::Restart)
        .BindTo(this);
}

}  // namespace Vostrel::Scripts::LevelDesign
