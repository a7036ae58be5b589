#pragma once
#include <functional>

#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Tween/Ease.h"
#include "Engine/Tween/TweenHandle.h"

namespace Engine {

class EngineObject;
class Transform;

// The tween layer of the running application. Tweens update once per frame at
// the application's tween stage, in creation order, on game time unless set to
// real time; a tween created while tweens update starts updating at the next
// update. A tween lands exactly on its end value when it completes; a
// zero-duration tween completes at the next update. The start value of a tween
// is read when it starts (after its delay).
namespace Tweens {

// Value tweens through a getter and a setter.
TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end, float duration);
// Counter: writes the interpolated value rounded to the nearest integer (halves to even).
TweenHandle To(std::function<int()> get, std::function<void(int)> set, int end, float duration);
TweenHandle To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end, float duration);
TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end, float duration);
TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color end, float duration);

// Transform tweens: the target is the transform; the tween dies silently with
// it and is found by KillTarget.
TweenHandle Move(Transform& t, Vector3 end, float duration);       // world position
TweenHandle MoveLocal(Transform& t, Vector3 end, float duration);  // local position
TweenHandle MoveX(Transform& t, float end, float duration);        // one axis of the world position
TweenHandle MoveY(Transform& t, float end, float duration);
TweenHandle MoveZ(Transform& t, float end, float duration);
// Euler rotation tweens: each angle turns the short way from the current
// angles to the end angles (degrees); relative ones turn by the given angles.
TweenHandle Rotate(Transform& t, Vector3 eulerEnd, float duration);       // world rotation
TweenHandle RotateLocal(Transform& t, Vector3 eulerEnd, float duration);  // local rotation
TweenHandle RotateTo(Transform& t, Quaternion end, float duration);       // world rotation, the short way
TweenHandle Scale(Transform& t, Vector3 end, float duration);             // local scale
TweenHandle Scale(Transform& t, float end, float duration);
// Punches swing about the start value, first toward start + punch, `vibrato`
// swings in all, each smaller than the one before; a swing away from the
// punch reaches `elasticity` (0..1) of the one toward it. They end at the
// start value. Local scale, local position, local rotation (Euler degrees).
TweenHandle PunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
TweenHandle PunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

SequenceHandle Sequence();

// Calls `callback` once after `delay` seconds, or once per loop (every `delay`
// seconds) with SetLoops(n). Real time by default.
TweenHandle DelayedCall(float delay, std::function<void()> callback, bool ignoreTimeScale = true);

// Kills every tween, sequence and delayed call (not those inside a sequence)
// whose target (transform tweens) or bound owner is `target`. Returns how many.
int KillTarget(const EngineObject& target, bool complete = false);
void KillAll(bool complete = false);

void SetDefaultEase(Ease e);  // Unset restores out-quadratic
Ease DefaultEase();           // out-quadratic unless changed
// Tweens, sequences and delayed calls alive (not counting those inside a sequence).
int ActiveCount();

}  // namespace Tweens
}  // namespace Engine
