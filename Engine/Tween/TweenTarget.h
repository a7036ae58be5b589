#pragma once
#include <functional>
#include <memory>

#include "Engine/Core/Handle.h"
#include "Engine/Core/Transform.h"
#include "Engine/Math/Color.h"
#include "Engine/Math/Quaternion.h"
#include "Engine/Math/Vector2.h"
#include "Engine/Math/Vector3.h"

namespace Engine {

// What a value tween reads and writes. The tween manager calls Begin once when
// the tween starts, then Apply with the eased progress at every step.
class TweenTarget {
public:
    virtual ~TweenTarget() = default;
    // Reads the start value; a relative tween turns its end into start + end.
    virtual void Begin(bool relative) = 0;
    // Distance from the start to the end value (valid after Begin), the basis
    // of a speed-based duration.
    virtual float Distance() const = 0;
    // Writes the value at eased progress e. e == 0 lands exactly on the start
    // value and e == 1 exactly on the end value; other values (also outside
    // 0..1, from back and elastic eases) interpolate.
    virtual void Apply(float e) = 0;
};

namespace TweenTargets {

// A value reached through a getter and a setter.
std::unique_ptr<TweenTarget> Float(std::function<float()> get, std::function<void(float)> set, float end);
std::unique_ptr<TweenTarget> Int(std::function<int()> get, std::function<void(int)> set, int end);
std::unique_ptr<TweenTarget> Vec2(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end);
std::unique_ptr<TweenTarget> Vec3(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end);
std::unique_ptr<TweenTarget> Colour(std::function<Color()> get, std::function<void(Color)> set, Color end);

enum class MoveSpace { World, Local, WorldX, WorldY, WorldZ };
std::unique_ptr<TweenTarget> Move(Transform& t, MoveSpace space, Vector3 end);
std::unique_ptr<TweenTarget> EulerRotation(Transform& t, bool world, Vector3 eulerEnd);
std::unique_ptr<TweenTarget> Rotation(Transform& t, Quaternion end);
std::unique_ptr<TweenTarget> LocalScale(Transform& t, Vector3 end);

enum class PunchKind { Scale, Position, Rotation };
std::unique_ptr<TweenTarget> Punch(Transform& t, PunchKind kind, Vector3 punch, int vibrato, float elasticity);

// The punch offset (in units of the punch vector) at eased progress e: 0 at
// both ends, `vibrato` half swings that shrink linearly, the first toward the
// punch, swings away from it scaled by `elasticity`.
float PunchOffset(float e, int vibrato, float elasticity);

// Wraps an angle in degrees into -180..180.
float WrapAngle(float degrees);

}  // namespace TweenTargets
}  // namespace Engine
